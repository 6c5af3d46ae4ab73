/*
 * Runs a number field whose value is held only as text: Value parses it anew on each call and
 * setValue writes it back through setText. An arrow press goes from the widget's stepBy to step,
 * setValue and setText, while typing arrives through textChanged at user_changed. The setting_
 * flag tells the two paths apart, so that a change by code runs OnChange once and directly, not a
 * second time through dispatch.
 */
#include "ui/TCSpinEdit.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>

#include "text/Text.h"
#include "ui/QtText.h"
#include "ui/TApplication.h"

namespace litomer::ui {

namespace {
class SpinWidget : public QAbstractSpinBox {
  public:
    SpinWidget(TCSpinEdit* owner, QWidget* parent) : QAbstractSpinBox(parent), owner_(owner) {
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        QObject::connect(lineEdit(), &QLineEdit::textChanged, this,
                         [this] { owner_->user_changed(); });
    }

    QLineEdit* edit() const { return lineEdit(); }

    void stepBy(int steps) override {
        Application->dispatch([this, steps] { owner_->step(steps); });
    }

  protected:
    // The range is known to the owner, not to Qt, so both arrows stay on; at a limit of 100, step
    // clamps 101 to 100 and setText finds nothing to change.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

    // Digits with an optional sign, as the field accepts while typing.
    QValidator::State validate(QString& input, int&) const override {
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c.isDigit() && c.unicode() < 128) continue;
            if (i == 0 && (c == u'-' || c == u'+')) continue;
            return QValidator::Invalid;
        }
        // Empty text and a lone sign pass too, so that a number can be typed from nothing.
        return QValidator::Acceptable;
    }

    void fixup(QString&) const override {}

  private:
    TCSpinEdit* owner_;
};

SpinWidget* spin(const TCSpinEdit& s) {
    return static_cast<SpinWidget*>(s.widget());
}
}  // namespace

void TCSpinEdit::create(TControl& parent, std::string_view name) {
    auto* w = new SpinWidget(this, parent.widget());
    attach(w, &parent, name);
    setting_ = true;
    w->edit()->setText(QStringLiteral("0"));
    setting_ = false;
}

int TCSpinEdit::clamp(int v) const {
    if (min_ == max_) return v;
    // With 0..100, 150 gives 100 and -5 gives 0.
    return std::max(min_, std::min(max_, v));
}

int TCSpinEdit::Value() const {
    int v = min_;
    if (!TryStrToInt(Text(), v)) return min_;
    return v;
}

void TCSpinEdit::setValue(int value) {
    setText(IntToStr(clamp(value)));
}

std::string TCSpinEdit::Text() const {
    return from_qstring(spin(*this)->edit()->text());
}

void TCSpinEdit::setText(const std::string& text) {
    const QString q = to_qstring(text);
    QLineEdit* e = spin(*this)->edit();
    if (e->text() == q) return;
    setting_ = true;
    e->setText(q);
    setting_ = false;
    if (OnChange) OnChange();
}

void TCSpinEdit::step(int steps) {
    // The sum is made in long long, since a Value near INT32_MAX plus a step would overflow an
    // int.
    setValue(clamp(static_cast<int>(
        std::clamp<long long>(static_cast<long long>(Value()) + steps, INT32_MIN, INT32_MAX))));
}

void TCSpinEdit::user_changed() {
    if (!setting_ && OnChange) Application->dispatch(OnChange);
}

void TCSpinEdit::setColor(TColor color) {
    QPalette pal = widget()->palette();
    pal.setColor(QPalette::Base, qcolor(color));
    widget()->setPalette(pal);
}

}  // namespace litomer::ui
