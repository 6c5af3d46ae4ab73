// The common surface of every control: a wrapper over one Qt widget.
//
// The wrapper does not own its widget: the widget belongs to its parent
// widget, and the form deletes the whole tree (TForm::destroy_window) before
// the wrappers go. Places are left, top, width, height in pixels relative to
// the parent's client area.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/TColor.h"

class QWidget;
class QFont;
class QColor;

namespace litomer::ui {

class TControl {
  public:
    TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    virtual ~TControl() = default;

    QWidget* widget() const { return widget_; }
    TControl* Parent() const { return parent_; }
    const std::string& Name() const { return name_; }
    const std::vector<TControl*>& Children() const { return children_; }

    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);

    // The hint shows as a tool tip unless ShowHint is off.
    const std::string& Hint() const { return hint_; }
    void setHint(std::string hint);
    bool ShowHint() const { return show_hint_; }
    void setShowHint(bool show);

    int Tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Place in the keyboard order among the siblings; -1 for none.
    int TabOrder() const { return tab_order_; }
    void setTabOrder(int order) { tab_order_ = order; }
    // Whether the control takes the keyboard focus at all.
    virtual bool TabStop() const { return false; }

    void SetFocus();
    // Puts the control in front of its siblings where they overlap.
    void BringToFront();

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    virtual void setBounds(int left, int top, int width, int height);
    // Fills the parent's whole client area and follows its size.
    void setAlignClient();

    const TFont& Font() const { return font_; }
    // The font of the control and of the controls inside it that have none
    // of their own.
    virtual void setFont(const TFont& font);
    // Fills the control's background with color.
    virtual void setColor(TColor color);

  protected:
    // Binds the wrapper to w, puts w into parent (none for a window) and
    // names it. Call once, from the kind's create().
    void attach(QWidget* w, TControl* parent, std::string_view name);
    // Forgets the widget once it has been deleted.
    void detach_widget() { widget_ = nullptr; }

  private:
    QWidget* widget_ = nullptr;
    TControl* parent_ = nullptr;
    std::vector<TControl*> children_;
    std::string name_;
    std::string hint_;
    bool show_hint_ = true;
    int tag_ = 0;
    int tab_order_ = -1;
    TFont font_;
};

// The Qt font for f, falling back to the system sans serif when the family
// is missing.
QFont make_qfont(const TFont& f);
QColor qcolor(TColor c);

}  // namespace litomer::ui
