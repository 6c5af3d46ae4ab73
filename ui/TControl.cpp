/*
 * Does the work shared by the controls: attach ties a wrapper to its Qt widget, to its parent's
 * child list and to a starting font, and the methods that touch the widget must not run before it.
 * Place, visibility and enabled state are read back from Qt, while the hint and the font are also
 * kept in the wrapper. Colours reach the widget through its palette.
 */
#include "ui/TControl.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/QtText.h"

namespace litomer::ui {

QColor qcolor(TColor c) {
    return QColor(c.r, c.g, c.b);
}

namespace {
// The family to draw a designed font name with; looked up once per name.
QString resolve_family(const std::string& name) {
    // A missing family gives way to a narrow sans serif, and at last to the
    // system's own sans serif: the design's captions were measured in a face
    // narrower than the common Linux ones, and only a narrow face fits them
    // into their controls at the designed pixel sizes.
    static const char* const kFallbacks[] = {
        "Liberation Sans Narrow", "Arial Narrow", "DejaVu Sans Condensed",
        "Liberation Sans",        "Arimo",        "Arial"};
    static QHash<QString, QString> resolved;
    const QString wanted = to_qstring(name);
    auto it = resolved.constFind(wanted);
    if (it != resolved.constEnd()) return *it;
    QString family = wanted;
    if (!QFontDatabase::hasFamily(family)) {
        // The system font is only the starting value, which the first installed candidate
        // replaces: with just Arimo and Arial present, Arimo wins.
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        for (const char* candidate : kFallbacks) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(candidate))) {
                family = QString::fromLatin1(candidate);
                break;
            }
        }
    }
    resolved.insert(wanted, family);
    return family;
}
}  // namespace

QFont make_qfont(const TFont& f) {
    QFont font(resolve_family(f.Name));
    // Pixels, not points, keep the text at its designed height whatever the screen's resolution
    // setting; Qt needs a value above 0.
    font.setPixelSize(f.Height);
    font.setBold(f.Bold);
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    return font;
}

void TControl::attach(QWidget* w, TControl* parent, std::string_view name) {
    widget_ = w;
    parent_ = parent;
    name_ = std::string(name);
    w->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    if (parent) {
        // Children stand in the order they were attached, which settles equal TabOrder values in
        // the form's stable sort.
        parent->children_.push_back(this);
        font_ = parent->font_;
    }
}

bool TControl::Visible() const {
    // Tells the control's own state: inside a hidden parent it may still be true.
    return !widget_->isHidden();
}
void TControl::setVisible(bool visible) {
    widget_->setVisible(visible);
}

bool TControl::Enabled() const {
    // The attribute marks a control disabled by its own setEnabled(false), not one that is off
    // because its parent is.
    return !widget_->testAttribute(Qt::WA_ForceDisabled);
}
void TControl::setEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}

void TControl::setHint(std::string hint) {
    hint_ = std::move(hint);
    widget_->setToolTip(show_hint_ ? to_qstring(hint_) : QString());
}

void TControl::setShowHint(bool show) {
    show_hint_ = show;
    widget_->setToolTip(show_hint_ ? to_qstring(hint_) : QString());
}

void TControl::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}

void TControl::BringToFront() {
    widget_->raise();
}

int TControl::Left() const {
    return widget_->x();
}
int TControl::Top() const {
    return widget_->y();
}
int TControl::Width() const {
    return widget_->width();
}
int TControl::Height() const {
    return widget_->height();
}

void TControl::setAlignClient() {
    // A widget holds one layout, so only one control per parent may do this; from then on the
    // layout sets its bounds.
    auto* layout = new QVBoxLayout(widget()->parentWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget());
}

void TControl::setBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
}

void TControl::setFont(const TFont& font) {
    font_ = font;
    widget_->setFont(make_qfont(font));
    QPalette pal = widget_->palette();
    const QColor c = qcolor(font.Color);
    // Which role draws the text depends on the widget: labels use WindowText, edits Text and
    // buttons ButtonText.
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    widget_->setPalette(pal);
}

void TControl::setColor(TColor color) {
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Window, qcolor(color));
    // Some widgets paint their background from a role other than Window, such as Button.
    pal.setColor(widget_->backgroundRole(), qcolor(color));
    widget_->setPalette(pal);
    widget_->setAutoFillBackground(true);
}

}  // namespace litomer::ui
