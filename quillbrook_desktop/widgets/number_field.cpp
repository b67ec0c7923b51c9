#include "quillbrook_desktop/widgets/number_field.h"

#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace qb {

namespace {

constexpr QRgb kRefusedInk = 0xFFB42318;
constexpr const char* kRefused = "numberRefused";

} // namespace

std::optional<qint64> wholeNumberIn(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt; // beyond 64 bits: none
}

void limitNumberBox(QLineEdit* box, StyledLabel* why, NumberRefusal refusal) {
    // No filter on the keys: a filter that drops what is not a digit turns
    // "-3" into 3 and "abc-1000" into 100, numbers nobody typed.
    box->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const QPointer<StyledLabel> line(why);
    const auto check = [box, line, refusal = std::move(refusal)](const QString& text) {
        const std::optional<QString> problem = refusal(wholeNumberIn(text));
        box->setProperty(kRefused, problem.has_value());
        box->setToolTip(problem.value_or(QString()));
        // Shown only once it has its place: a line without a parent shown
        // would be a window of its own.
        if (line) {
            line->setText(problem.value_or(QString()));
            if (line->parentWidget()) line->setVisible(problem.has_value());
        }
    };
    // Checked before the box's other listeners hear of a typed change
    // (textEdited comes before textChanged), so they read the new verdict.
    QObject::connect(box, &QLineEdit::textEdited, box, check);
    QObject::connect(box, &QLineEdit::textChanged, box, check);
    check(box->text());
}

StyledLabel* numberRefusalLine(const char* name) {
    auto* line = new StyledLabel(QString(), Qb::small(QColor::fromRgba(kRefusedInk)));
    line->setObjectName(QString::fromUtf8(name));
    line->setWordWrap(true);
    line->hide();
    return line;
}

bool numberRefused(const QWidget* box) { return box && box->property(kRefused).toBool(); }

bool anyNumberRefused(const QWidget* root) {
    if (!root) return false;
    for (const QLineEdit* box : root->findChildren<QLineEdit*>())
        if (numberRefused(box)) return true;
    return false;
}

NumberRefusal numberBetween(qint64 min, qint64 max, QString outside) {
    return [min, max, outside = std::move(outside)](std::optional<qint64> n) -> std::optional<QString> {
        if (n && *n >= min && *n <= max) return std::nullopt;
        return outside;
    };
}

} // namespace qb
