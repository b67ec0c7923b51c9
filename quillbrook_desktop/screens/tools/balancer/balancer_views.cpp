#include "quillbrook_desktop/screens/tools/balancer/balancer_views.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/elements.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QResizeEvent>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kLabelInk = 0xFF3B4170;
constexpr double kEquationSize = 30;

TextStyle balancerStyle(double size, int weight, QRgb colour) {
    return Qb::text(QColor::fromRgba(colour)).withSize(size).withWeight(weight).withHeight(std::nullopt);
}

bool isSubscriptDigit(QChar c) { return c.unicode() >= 0x2080 && c.unicode() <= 0x2089; }

bool isSuperscriptChar(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x00B9 || u == 0x00B2 || u == 0x00B3 || u == 0x2070 || (u >= 0x2074 && u <= 0x207B);
}

QChar plainScript(QChar c) {
    const char16_t u = c.unicode();
    if (isSubscriptDigit(c)) return QChar(u'0' + (u - 0x2080));
    switch (u) {
    case 0x00B9: return QLatin1Char('1');
    case 0x00B2: return QLatin1Char('2');
    case 0x00B3: return QLatin1Char('3');
    case 0x2070: return QLatin1Char('0');
    case 0x207A: return QLatin1Char('+');
    case 0x207B: return QChar(0x2212);
    default: return QChar(u'4' + (u - 0x2074));
    }
}

// A display form with its Unicode sub- and superscripts as <sub> and <sup>.
QString scriptHtml(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isSubscriptDigit(c) || isSuperscriptChar(c)) {
            const bool sub = isSubscriptDigit(c);
            QString run;
            while (i < text.size() && (sub ? isSubscriptDigit(text.at(i)) : isSuperscriptChar(text.at(i))))
                run += plainScript(text.at(i++));
            out += (sub ? QStringLiteral("<sub>") : QStringLiteral("<sup>")) + run.toHtmlEscaped() +
                   (sub ? QStringLiteral("</sub>") : QStringLiteral("</sup>"));
        } else {
            out += QString(c).toHtmlEscaped();
            ++i;
        }
    }
    return out;
}

QString mpzText(const mpz_class& v) { return QString::fromStdString(v.get_str()); }

// A charge total as the table shows it: "+17", "−2", "0".
QString signedTotal(const mpz_class& v) {
    if (sgn(v) > 0) return QLatin1Char('+') + mpzText(v);
    if (sgn(v) < 0) return QChar(0x2212) + mpzText(abs(v));
    return QStringLiteral("0");
}

QString elementLabel(const QString& symbol) {
    const auto& bySymbol = ElementInfo::bySymbol();
    const auto it = bySymbol.constFind(symbol);
    const QString name = it == bySymbol.constEnd() ? symbol : (*it)->name;
    return name + QStringLiteral(" (") + symbol + QLatin1Char(')');
}

// The grid of the check table, painted: a header row on a pale band, then
// one row per element; columns 2 : 1 : 1 and a 44 px column for the mark.
class BalancerCheckGrid : public QWidget {
public:
    BalancerCheckGrid(std::vector<BalancerCheck::Row> rows, QWidget* parent) : QWidget(parent), rows_(std::move(rows)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumHeight(totalHeight());
    }

    QSize sizeHint() const override { return {360, totalHeight()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double share = (w - 44) / 4;
        const double xs[] = {0, 2 * share, 3 * share, 4 * share, w};
        const int rowH = rowHeight();
        const TextStyle header = balancerStyle(13, 700, 0xFF0E1233);
        const TextStyle cell = balancerStyle(13.5, 400, 0xFF0E1233);
        const TextStyle total = balancerStyle(13.5, 600, 0xFF0E1233);

        p.fillRect(QRectF(0, 0, w, rowH), QColor::fromRgba(0xFFF7F8FD));
        const auto put = [&](const TextStyle& style, const QString& text, int column, double top) {
            p.setFont(style.font());
            p.setPen(style.color);
            const QRectF box(xs[column] + 12, top, xs[column + 1] - xs[column] - 24, rowH);
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, box.width()));
        };
        put(header, QStringLiteral("Element"), 0, 0);
        put(header, QStringLiteral("Left"), 1, 0);
        put(header, QStringLiteral("Right"), 2, 0);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const double top = double(i + 1) * (rowH + 1);
            p.fillRect(QRectF(0, top - 1, w, 1), QColor::fromRgba(0xFFEEF0F8));
            put(cell, rows_[i].name, 0, top);
            put(total, rows_[i].left, 1, top);
            put(total, rows_[i].right, 2, top);
            const QIcon icon = rows_[i].equal ? glyphIcon(QStringLiteral("check_circle"), QColor::fromRgba(0xFF12B76A), 18)
                                              : glyphIcon(QStringLiteral("cancel"), QColor::fromRgba(0xFFB42318), 18);
            icon.paint(&p, QRect(int(xs[3] + 12), int(top + (rowH - 18) / 2.0), 18, 18));
        }
    }

private:
    int rowHeight() const { return int(std::ceil(balancerStyle(13.5, 400, 0).lineHeight())) + 16; }
    int totalHeight() const { return int(rows_.size() + 1) * rowHeight() + int(rows_.size()); }

    std::vector<BalancerCheck::Row> rows_;
};

} // namespace

QString balancedEquationHtml(const chem::Balanced& b) {
    const QString joiner = QStringLiteral("<span style=\"color:#C5CAF0\">&nbsp; + &nbsp;</span>");
    const auto side = [&](const std::vector<chem::Species>& species, std::size_t offset) {
        QStringList parts;
        for (std::size_t i = 0; i < species.size(); ++i) {
            const mpz_class& k = b.coefficients[offset + i];
            QString part;
            if (k != 1) part += QStringLiteral("<span style=\"color:#FFC94D; font-weight:800\">") + mpzText(k) +
                                QStringLiteral("</span>");
            parts << part + scriptHtml(species[i].pretty());
        }
        return parts.join(joiner);
    };
    return QStringLiteral("<p style=\"line-height:130%\">") + side(b.left, 0) +
           QStringLiteral("<span style=\"color:#C5CAF0\">&nbsp; → &nbsp;</span>") + side(b.right, b.left.size()) +
           QStringLiteral("</p>");
}

BalancedEquationView::BalancedEquationView(const chem::Balanced& balanced, QWidget* parent)
    : QWidget(parent), html_(balancedEquationHtml(balanced)) {
    setObjectName(QStringLiteral("balanced_equation"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

namespace {
void setUpDocument(QTextDocument& doc, const QString& html, double width) {
    doc.setDocumentMargin(0);
    doc.setDefaultFont(balancerStyle(kEquationSize, 600, 0xFFFFFFFF).font());
    doc.setDefaultStyleSheet(QStringLiteral("p { color: #FFFFFF; }"));
    doc.setHtml(html);
    doc.setTextWidth(width);
}
} // namespace

void BalancedEquationView::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

int BalancedEquationView::heightForWidth(int width) const {
    QTextDocument doc;
    setUpDocument(doc, html_, width);
    return int(std::ceil(doc.size().height()));
}

QSize BalancedEquationView::sizeHint() const { return {600, heightForWidth(600)}; }
QSize BalancedEquationView::minimumSizeHint() const { return {120, heightForWidth(120)}; }

void BalancedEquationView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QTextDocument doc;
    setUpDocument(doc, html_, width());
    const double mid = height() / 2.0;
    p.translate(0, mid);
    p.scale(scale_, scale_);
    p.translate(0, -mid);
    doc.drawContents(&p);
}

std::vector<BalancerCheck::Row> BalancerCheck::rowsOf(const chem::Balanced& b) {
    std::vector<Row> rows;
    for (int i = 0; i < b.rows.size(); ++i) {
        const auto [left, right] = b.sides(i);
        const bool charge = b.rows[i] == QLatin1String("charge");
        const auto total = [charge](const mpz_class& v) {
            if (charge) return signedTotal(v);
            return sgn(v) < 0 ? QChar(0x2212) + mpzText(abs(v)) : mpzText(v);
        };
        rows.push_back({charge ? QStringLiteral("Total charge") : elementLabel(b.rows[i]), total(left), total(right),
                        left == right});
    }
    return rows;
}

BalancerCheck::BalancerCheck(const chem::Balanced& balanced, QWidget* parent)
    : Panel(new QWidget(), QMargins(18, 18, 18, 18), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFE3E7F7), 20,
            parent),
      rows_(rowsOf(balanced)) {
    setObjectName(QStringLiteral("check"));
    auto* layout = new QVBoxLayout(child());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new StyledLabel(QStringLiteral("THE CHECK: ATOMS ON EACH SIDE"), Qb::label(QColor::fromRgba(kLabelInk)), child()));
    layout->addSpacing(10);
    layout->addWidget(new BalancerCheckGrid(rows_, child()));
}

QString BalancerWorking::letteredEquation(const chem::Balanced& b) {
    const std::vector<chem::Species> all = b.all();
    QStringList left, right;
    for (std::size_t a = 0; a < all.size(); ++a)
        (a < b.left.size() ? left : right) << chem::substanceLetter(int(a)) + all[a].pretty();
    return left.join(QStringLiteral(" + ")) + QString::fromUtf8(" → ") + right.join(QStringLiteral(" + "));
}

QString BalancerWorking::smallestNumbers(const chem::Balanced& b) {
    QStringList out;
    for (std::size_t a = 0; a < b.coefficients.size(); ++a)
        out << chem::substanceLetter(int(a)) + QStringLiteral(" = ") + mpzText(b.coefficients[a]);
    return out.join(QStringLiteral(", "));
}

BalancerWorking::BalancerWorking(const chem::Balanced& balanced, QWidget* parent)
    : Panel(new QWidget(), QMargins(18, 18, 18, 18), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFE3E7F7), 20,
            parent) {
    setObjectName(QStringLiteral("working"));
    QWidget* body = child();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new StyledLabel(QStringLiteral("THE WORKING: THE ALGEBRA METHOD"), Qb::label(QColor::fromRgba(kLabelInk)), body));
    layout->addSpacing(10);
    auto* give = new StyledLabel(QStringLiteral("Give each substance an unknown number:"), Qb::small(), body);
    give->setWordWrap(true);
    layout->addWidget(give);
    layout->addSpacing(4);
    auto* lettered = new ScriptText(letteredEquation(balanced), body);
    lettered->setObjectName(QStringLiteral("lettered"));
    lettered->setSize(15);
    lettered->setWeight(600);
    lettered->setColour(QColor::fromRgba(0xFF0E1233));
    layout->addWidget(lettered);
    layout->addSpacing(10);
    auto* each = new StyledLabel(QStringLiteral("Each element (and the charge) must be the same on both sides:"), Qb::small(), body);
    each->setWordWrap(true);
    layout->addWidget(each);
    layout->addSpacing(4);
    for (const QString& line : balanced.equations()) {
        auto* text = new ScriptText(line, body);
        text->setSize(14);
        text->setColour(QColor::fromRgba(kLabelInk));
        layout->addSpacing(2);
        layout->addWidget(text);
        layout->addSpacing(2);
    }
    layout->addSpacing(10);
    layout->addWidget(new WorkingLine(QStringLiteral("Smallest whole numbers"), smallestNumbers(balanced), true, body));
}

BalancerTables::BalancerTables(QWidget* check, QWidget* working, QWidget* parent)
    : QWidget(parent), check_(check), working_(working) {
    check_->setParent(this);
    working_->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int BalancerTables::heightOf(const QWidget* w, int width) {
    const int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
    return h >= 0 ? h : w->sizeHint().height();
}

int BalancerTables::heightForWidth(int width) const {
    if (width > kSideBySideAbove) {
        const int half = (width - 16) / 2;
        return std::max(heightOf(check_, half), heightOf(working_, width - 16 - half));
    }
    return heightOf(check_, width) + 16 + heightOf(working_, width);
}

QSize BalancerTables::sizeHint() const { return {700, heightForWidth(700)}; }
QSize BalancerTables::minimumSizeHint() const { return {240, heightForWidth(240)}; }

void BalancerTables::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    if (w > kSideBySideAbove) {
        const int half = (w - 16) / 2;
        check_->setGeometry(0, 0, half, heightOf(check_, half));
        working_->setGeometry(half + 16, 0, w - 16 - half, heightOf(working_, w - 16 - half));
    } else {
        const int top = heightOf(check_, w);
        check_->setGeometry(0, 0, w, top);
        working_->setGeometry(0, top + 16, w, heightOf(working_, w));
    }
}

BalancerResultArea::BalancerResultArea(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

BalancerResultArea::~BalancerResultArea() = default;

const Clock& BalancerResultArea::clock() const { return clock_ ? *clock_ : Clock::system(); }

void BalancerResultArea::showChild(QWidget* child, BalancedEquationView* banner, bool motion) {
    previous_ = QPixmap();
    if (child_) {
        if (motion && child_->isVisible() && !child_->size().isEmpty()) previous_ = child_->grab();
        delete child_;
    }
    child_ = child;
    banner_ = banner;
    opacity_ = nullptr;
    if (child_) {
        child_->setParent(this);
        child_->setGeometry(0, 0, width(), heightForWidth(width()));
        child_->show();
    }
    if (motion) {
        startMs_ = clock().monotonicMs();
        elapsedMs_ = 0;
        if (child_) {
            opacity_ = new QGraphicsOpacityEffect(child_);
            opacity_->setOpacity(0);
            child_->setGraphicsEffect(opacity_);
        }
        if (banner_) banner_->setScale(grow());
        if (!ticker_) ticker_ = tickers_ ? tickers_() : qtTicker();
        ticker_->start(kFrameMs, [this] { step(); });
    } else {
        finish();
    }
    updateGeometry();
    update();
}

std::optional<qint64> BalancerResultArea::elapsed() const {
    if (!startMs_) return std::nullopt;
    return elapsedMs_;
}

bool BalancerResultArea::animating() const { return startMs_.has_value(); }

double BalancerResultArea::fade() const {
    if (!startMs_) return 1;
    return std::clamp(double(elapsedMs_) / kFadeMs, 0.0, 1.0);
}

double BalancerResultArea::grow() const {
    if (!startMs_) return 1;
    const double t = std::clamp(double(elapsedMs_) / kGrowMs, 0.0, 1.0);
    return 0.92 + 0.08 * QEasingCurve(QEasingCurve::OutBack).valueForProgress(t);
}

void BalancerResultArea::step() {
    if (!startMs_) return;
    elapsedMs_ = clock().monotonicMs() - *startMs_;
    if (elapsedMs_ >= std::max(kFadeMs, kGrowMs)) {
        finish();
        return;
    }
    if (opacity_) opacity_->setOpacity(fade());
    if (fade() >= 1 && !previous_.isNull()) previous_ = QPixmap();
    if (banner_) banner_->setScale(grow());
    update();
}

void BalancerResultArea::finish() {
    startMs_.reset();
    elapsedMs_ = 0;
    if (ticker_) ticker_->stop();
    if (child_ && opacity_) child_->setGraphicsEffect(nullptr);
    opacity_ = nullptr;
    previous_ = QPixmap();
    if (banner_) banner_->setScale(1);
    update();
}

QSize BalancerResultArea::sizeHint() const {
    return child_ ? QSize(child_->sizeHint().width(), heightForWidth(child_->sizeHint().width())) : QSize(0, 0);
}

QSize BalancerResultArea::minimumSizeHint() const { return {0, 0}; }

int BalancerResultArea::heightForWidth(int width) const {
    if (!child_) return 0;
    const int h = child_->hasHeightForWidth() ? child_->heightForWidth(width) : -1;
    return h >= 0 ? h : child_->sizeHint().height();
}

void BalancerResultArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(0, 0, width(), heightForWidth(width()));
}

void BalancerResultArea::paintEvent(QPaintEvent*) {
    if (previous_.isNull()) return;
    QPainter p(this);
    p.setOpacity(1 - fade());
    p.drawPixmap(0, 0, previous_);
}

} // namespace qb
