/*
 * Runs a one-line text field on a QLineEdit subclass that passes double clicks and typed
 * characters to the owner's handlers. OnKeyPress stands between the key and the field: its answer
 * decides whether the field gets the character, another one or nothing. The text itself lives in
 * the widget and is converted on each access.
 */
#include "ui/TEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>

#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

namespace {
class EditWidget : public QLineEdit {
  public:
    EditWidget(TEdit* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

  protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QLineEdit::mouseDoubleClickEvent(e);
        if (owner_->OnDblClick) Application->dispatch(owner_->OnDblClick);
    }

    void keyPressEvent(QKeyEvent* e) override {
        char key = 0;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            key = '\r';
        } else if (!e->text().isEmpty()) {
            const std::string typed = from_qstring(e->text());
            // Only text that converts to one byte reaches OnKeyPress; keys without text go
            // straight to the field.
            if (typed.size() == 1) key = typed[0];
        }
        if (key != 0 && owner_->OnKeyPress) {
            char k = key;
            // k is passed by reference and read right after, so dispatch must run the handler
            // before it returns.
            Application->dispatch([this, &k] { owner_->OnKeyPress(k); });
            if (k == 0) {
                e->accept();
                return;
            }
            if (k != key) {
                // If ',' comes back as '.', the '.' is inserted and the comma never reaches the
                // field.
                if (k != '\r') insert(to_qstring(std::string(1, k)));
                e->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(e);
    }

  private:
    TEdit* owner_;
};

QLineEdit* edit(const TEdit& e) {
    return static_cast<QLineEdit*>(e.widget());
}
}  // namespace

void TEdit::create(TControl& parent, std::string_view name) {
    auto* w = new EditWidget(this, parent.widget());
    w->setMaxLength(32767);
    attach(w, &parent, name);
}

std::string TEdit::Text() const {
    return from_qstring(edit(*this)->text());
}

void TEdit::setText(const std::string& text) {
    edit(*this)->setText(to_qstring(text));
}

int TEdit::MaxLength() const {
    const int n = edit(*this)->maxLength();
    // 32767 stands for no limit: setMaxLength(0) reads back as 0, setMaxLength(20) as 20.
    return n == 32767 ? 0 : n;
}

void TEdit::setMaxLength(int n) {
    edit(*this)->setMaxLength(n <= 0 ? 32767 : n);
}

bool TEdit::ReadOnly() const {
    return edit(*this)->isReadOnly();
}
void TEdit::setReadOnly(bool on) {
    edit(*this)->setReadOnly(on);
}

void TEdit::SelectAll() {
    edit(*this)->selectAll();
}

void TEdit::setColor(TColor color) {
    QPalette pal = widget()->palette();
    pal.setColor(QPalette::Base, qcolor(color));
    widget()->setPalette(pal);
}

}  // namespace litomer::ui
