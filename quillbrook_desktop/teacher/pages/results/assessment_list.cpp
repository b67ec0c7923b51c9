#include "quillbrook_desktop/teacher/pages/results/assessment_list.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kChosenFill = 0xFFEFF4FF;
constexpr QMargins kBoxListMargins(12, 16, 12, 16);
constexpr int kBoxGap = 8;      // between boxes
constexpr QMargins kBoxInset(13, 11, 13, 11); // a box's border and padding around its lines
constexpr int kBoxLineGap = 2;  // between the title and the facts, and the title and its icon
constexpr int kUnreadIcon = 16;
constexpr double kBoxRadius = 20;
constexpr double kBoxShadowRadius = 12;
constexpr int kBoxLiftMs = 160;

TextStyle boxTitleStyle() { return Qb::text(QColor::fromRgba(palette::ink)).withWeight(600); }
TextStyle boxFactsStyle() { return Qb::small(); }

const QString& unreadIconName() {
    static const QString name = QStringLiteral("mark_email_unread");
    return name;
}

// One line of text set as the page's labels set it: centred in the line's
// height, cut to its rect.
void drawBoxLine(QPainter& p, const QRect& rect, const QFont& font, const TextStyle& style, const QString& text) {
    if (rect.isEmpty() || text.isEmpty()) return;
    const QFontMetricsF metrics(font);
    const double lh = style.lineHeight();
    const double lead = (lh - (metrics.ascent() + metrics.descent())) / 2;
    const double y = rect.top() + (rect.height() - lh) / 2;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setLineWidth(1e7);
    layout.endLayout();
    if (!line.isValid()) return;
    p.save();
    p.setClipRect(rect);
    p.setPen(style.color);
    line.draw(&p, QPointF(rect.left() - line.x(), y + lead + metrics.ascent() - line.ascent() - line.y()));
    p.restore();
}

} // namespace

AssessmentList::AssessmentList(QList<ListedBox> boxes, int chosen, QWidget* parent)
    : QWidget(parent), boxes_(std::move(boxes)), chosen_(chosen) {
    setObjectName(QStringLiteral("assessmentList"));
    setAccessibleName(QStringLiteral("Assessments"));
    setFocusPolicy(Qt::StrongFocus);
    current_ = boxes_.isEmpty() ? -1 : std::clamp(chosen_, 0, int(boxes_.size()) - 1);
    if (current_ >= 0) setAccessibleDescription(boxes_[current_].title);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(&TextScale::instance(), &TextScale::changed, this, [this] {
        forgetMeasures();
        updateGeometry();
        update();
    });
}

const AssessmentList::Measures& AssessmentList::measures() const {
    if (measures_) return *measures_;
    Measures m;
    m.titleLine = int(std::ceil(boxTitleStyle().lineHeight()));
    m.factsLine = int(std::ceil(boxFactsStyle().lineHeight()));
    // Room for each line's ellipsis, and the icon beside the title.
    const QString dots = QStringLiteral("\u2026");
    const int titleDots = int(std::ceil(QFontMetricsF(boxTitleStyle().font().resolve(font())).horizontalAdvance(dots)));
    const int factsDots = int(std::ceil(QFontMetricsF(boxFactsStyle().font().resolve(font())).horizontalAdvance(dots)));
    const bool anyUnread = std::any_of(boxes_.begin(), boxes_.end(), [](const ListedBox& b) { return b.unread; });
    m.minWidth = kBoxListMargins.left() + kBoxListMargins.right() + kBoxInset.left() + kBoxInset.right() +
                 std::max(titleDots + (anyUnread ? kBoxLineGap + kUnreadIcon : 0), factsDots);
    measures_ = std::move(m);
    return *measures_;
}

AssessmentList::Laid AssessmentList::layOut(int width) const {
    const Measures& m = measures();
    const QFont titleFont = boxTitleStyle().font().resolve(font());
    const QFontMetricsF title(titleFont);
    const QFontMetricsF facts(boxFactsStyle().font().resolve(font()));
    const int inner = width - kBoxListMargins.left() - kBoxListMargins.right() - kBoxInset.left() - kBoxInset.right();
    Laid laid;
    laid.width = width;
    laid.tops.reserve(boxes_.size());
    int y = kBoxListMargins.top();
    for (const ListedBox& box : boxes_) {
        const double room = std::max(0, inner - (box.unread ? kBoxLineGap + kUnreadIcon : 0));
        // One line when it fits; else two, the second cut in the middle when
        // it still does not, so the end that tells two tests of one class
        // apart ("week 3", "week 4", "retake") stays in sight.
        QStringList lines{box.title};
        bool cut = false;
        if (title.horizontalAdvance(box.title) > room) {
            QTextLayout layout(box.title, titleFont);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine first = layout.createLine();
            first.setLineWidth(room);
            layout.endLayout();
            const int split = first.isValid() ? std::max(1, first.textLength()) : int(box.title.size());
            const QString rest = box.title.mid(split).trimmed();
            lines = {box.title.left(split).trimmed()};
            if (!rest.isEmpty()) {
                const QString second = title.elidedText(rest, Qt::ElideMiddle, room);
                cut = second != rest;
                lines << second;
            }
        }
        laid.titles << lines;
        laid.cut << cut;
        laid.facts << facts.elidedText(box.facts, Qt::ElideRight, std::max(0, inner));
        if (!laid.tops.isEmpty()) y += kBoxGap;
        laid.tops.append(y);
        const int titleRow = int(lines.size()) * m.titleLine;
        const int row = box.unread ? std::max(titleRow, kUnreadIcon) : titleRow;
        const int height = kBoxInset.top() + kBoxInset.bottom() + row + kBoxLineGap + m.factsLine;
        laid.heights.append(height);
        y += height;
    }
    laid.height = y + kBoxListMargins.bottom();
    return laid;
}

const AssessmentList::Laid& AssessmentList::laid() const {
    if (!laid_ || laid_->width != width()) laid_ = layOut(width());
    return *laid_;
}

void AssessmentList::forgetMeasures() {
    measures_.reset();
    laid_.reset();
}

int AssessmentList::boxHeight(int i) const { return laid().heights[i]; }

QRect AssessmentList::boxRect(int i) const {
    if (i < 0 || i >= boxes_.size()) return {};
    return QRect(kBoxListMargins.left(), laid().tops[i], width() - kBoxListMargins.left() - kBoxListMargins.right(),
                 boxHeight(i));
}

int AssessmentList::boxAt(const QPoint& pos) const {
    const QList<int>& tops = laid().tops;
    // The last box whose top is at or above the point.
    const auto after = std::upper_bound(tops.begin(), tops.end(), pos.y());
    if (after == tops.begin()) return -1;
    const int i = int(after - tops.begin()) - 1;
    return boxRect(i).contains(pos) ? i : -1;
}

QRect AssessmentList::titleRect(int i) const {
    const QRect inner = boxRect(i).marginsRemoved(kBoxInset);
    const int titleRow = int(laid().titles[i].size()) * measures().titleLine;
    const int row = boxes_[i].unread ? std::max(titleRow, kUnreadIcon) : titleRow;
    const int iconRoom = boxes_[i].unread ? kBoxLineGap + kUnreadIcon : 0;
    return QRect(inner.left(), inner.top(), std::max(0, inner.width() - iconRoom), row);
}

QRect AssessmentList::iconRect(int i) const {
    if (!boxes_[i].unread) return {};
    // Beside the title's first line.
    const QRect title = titleRect(i);
    const int line = std::max(measures().titleLine, kUnreadIcon);
    return QRect(title.right() + 1 + kBoxLineGap, title.top() + (line - kUnreadIcon) / 2, kUnreadIcon, kUnreadIcon);
}

QRect AssessmentList::factsRect(int i) const {
    const QRect inner = boxRect(i).marginsRemoved(kBoxInset);
    const QRect title = titleRect(i);
    return QRect(inner.left(), title.bottom() + 1 + kBoxLineGap, inner.width(), measures().factsLine);
}

QRect AssessmentList::paintedRect(int i) const {
    const BoxShadow full = hoverLiftShadow(1);
    const int e = int(std::ceil(full.extent()));
    return boxRect(i).adjusted(-e, -e, e, e + int(std::ceil(full.offset.y())));
}

QString AssessmentList::shownTitle(int i) const {
    if (i < 0 || i >= boxes_.size()) return {};
    return laid().titles[i].join(QLatin1Char('\n'));
}

QString AssessmentList::shownFacts(int i) const {
    if (i < 0 || i >= boxes_.size()) return {};
    return laid().facts[i];
}

double AssessmentList::liftProgress(int i) const { return progress_.value(i, 0.0); }

QSize AssessmentList::sizeHint() const {
    // Before it has a width, as laid out at its narrowest.
    const int w = width() > 0 ? width() : measures().minWidth;
    return QSize(measures().minWidth, w == width() ? laid().height : layOut(w).height);
}

bool AssessmentList::hasHeightForWidth() const { return true; }

int AssessmentList::heightForWidth(int w) const { return w == width() ? laid().height : layOut(w).height; }

QSize AssessmentList::minimumSizeHint() const { return sizeHint(); }

void AssessmentList::paintEvent(QPaintEvent* event) {
    if (boxes_.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont title = boxTitleStyle().font().resolve(font());
    const QFont facts = boxFactsStyle().font().resolve(font());
    const TextStyle titleLook = boxTitleStyle();
    const TextStyle factsLook = boxFactsStyle();
    const QRect exposed = event->rect();
    // The first box whose shadow may reach the exposed area; boxes are drawn
    // top to bottom, each over the shadow of the one above.
    const int reach = paintedRect(0).height() - boxRect(0).height();
    const QList<int>& tops = laid().tops;
    const int first =
        std::max(0, int(std::upper_bound(tops.begin(), tops.end(), exposed.top() - reach) - tops.begin()) - 1);
    for (int i = first; i < boxes_.size(); ++i) {
        const QRect box = boxRect(i);
        if (paintedRect(i).top() > exposed.bottom()) break;
        if (!paintedRect(i).intersects(exposed)) continue;
        const double lift = liftProgress(i);
        if (lift > 0) hoverLiftShadow(lift).paint(p, QRectF(box), kBoxShadowRadius);
        const bool isChosen = i == chosen_;
        BoxDecoration{QColor::fromRgba(isChosen ? kChosenFill : palette::white),
                      QColor::fromRgba(isChosen ? palette::primary : palette::cardBorder), 1.0, kBoxRadius}
            .paint(p, QRectF(box));
        const QRect titleBox = titleRect(i);
        const int line = measures().titleLine;
        const QStringList& lines = laid().titles[i];
        for (int k = 0; k < lines.size(); ++k)
            drawBoxLine(p, QRect(titleBox.left(), titleBox.top() + k * line, titleBox.width(), line), title, titleLook,
                        lines[k]);
        if (boxes_[i].unread) paintIcon(p, QRectF(iconRect(i)), unreadIconName(), QColor::fromRgba(palette::primary));
        drawBoxLine(p, factsRect(i), facts, factsLook, shownFacts(i));
        if (i == current_) paintFocusRingIfFocused(p, this, QRectF(box), kBoxRadius);
    }
}

void AssessmentList::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A title wraps to another line count at another width.
    if (event->oldSize().width() != width()) updateGeometry();
}

void AssessmentList::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        forgetMeasures();
        updateGeometry();
        update();
    }
}

bool AssessmentList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = boxAt(help->pos());
        // The whole title, where the box shows it cut.
        if (i >= 0 && laid().cut[i]) QToolTip::showText(help->globalPos(), boxes_[i].title, this, boxRect(i));
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void AssessmentList::keyPressEvent(QKeyEvent* event) {
    if (boxes_.isEmpty() || (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = int(boxes_.size()) - 1;
    const int at = std::max(current_, 0);
    // A page of boxes: as many as the scroll area shows, at least one.
    const auto page = [this, at] {
        int shown = height();
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                shown = area->viewport()->height();
                break;
            }
        return std::max(1, shown / std::max(1, boxHeight(at) + kBoxGap));
    };
    switch (event->key()) {
    case Qt::Key_Up: setCurrent(std::max(0, at - 1)); break;
    case Qt::Key_Down: setCurrent(std::min(last, current_ < 0 ? 0 : at + 1)); break;
    case Qt::Key_Home: setCurrent(0); break;
    case Qt::Key_End: setCurrent(last); break;
    case Qt::Key_PageUp: setCurrent(std::max(0, at - page())); break;
    case Qt::Key_PageDown: setCurrent(std::min(last, at + page())); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current_ >= 0) emit chose(boxes_[current_].uuid);
        break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void AssessmentList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (current_ < 0) return;
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) reveal(current_);
    update(paintedRect(current_));
}

void AssessmentList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (current_ >= 0) update(paintedRect(current_));
}

void AssessmentList::setCurrent(int i, bool inSight) {
    if (i < 0 || i >= boxes_.size()) return;
    if (i != current_) {
        if (current_ >= 0) update(paintedRect(current_));
        current_ = i;
        update(paintedRect(i));
        setAccessibleDescription(boxes_[i].title);
    }
    if (inSight) reveal(i);
}

void AssessmentList::setChosen(int i) {
    if (i < 0 || i >= boxes_.size()) return;
    if (chosen_ >= 0 && chosen_ < boxes_.size()) update(paintedRect(chosen_));
    chosen_ = i;
    update(paintedRect(i));
    setCurrent(i);
}

void AssessmentList::reveal(int i) {
    const QRect box = boxRect(i);
    if (box.isEmpty()) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            if (area->widget() != this) return;
            area->ensureVisible(box.center().x(), box.center().y(), 0, box.height() / 2 + kBoxGap);
            return;
        }
}

void AssessmentList::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setHovered(boxAt(event->position().toPoint()));
}

void AssessmentList::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHovered(-1);
}

void AssessmentList::mouseMoveEvent(QMouseEvent* event) {
    setHovered(boxAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void AssessmentList::mousePressEvent(QMouseEvent* event) {
    const int i = boxAt(event->position().toPoint());
    if (i >= 0 && event->button() == Qt::LeftButton) {
        pressed_ = i;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void AssessmentList::mouseReleaseEvent(QMouseEvent* event) {
    if (pressed_ >= 0 && event->button() == Qt::LeftButton) {
        const int i = pressed_;
        pressed_ = -1;
        event->accept();
        if (boxRect(i).contains(event->position().toPoint())) {
            setCurrent(i, false); // under the pointer, so in sight already
            emit chose(boxes_[i].uuid);
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void AssessmentList::setHovered(int i) {
    if (i == hovered_) return;
    const int before = hovered_;
    hovered_ = i;
    if (i >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (before >= 0) animate(before, 0);
    if (i >= 0) animate(i, 1);
}

void AssessmentList::animate(int i, double target) {
    const auto set = [this, i](double t) {
        if (t > 0)
            progress_.insert(i, t);
        else
            progress_.remove(i);
        update(paintedRect(i));
    };
    QPointer<QVariantAnimation>& running = animations_[i];
    if (running) running->stop();
    if (!PrefsScope::motionIfProvided(this)) {
        delete running.data();
        animations_.remove(i);
        set(target);
        return;
    }
    if (!running) {
        running = new QVariantAnimation(this);
        running->setDuration(kBoxLiftMs);
        QEasingCurve easeOut(QEasingCurve::BezierSpline);
        easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        running->setEasingCurve(easeOut);
        connect(running, &QVariantAnimation::valueChanged, this, [set](const QVariant& v) { set(v.toDouble()); });
    }
    running->setStartValue(liftProgress(i));
    running->setEndValue(target);
    running->start();
}

} // namespace qb
