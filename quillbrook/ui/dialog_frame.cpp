#include "quillbrook/ui/dialog_frame.h"

#include "quillbrook/ui/scope_links.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

DialogLook& lookStore() {
    static DialogLook look;
    return look;
}

constexpr const char* kFrameProperty = "qbDialogFrame";

} // namespace

const DialogLook& dialogLook() { return lookStore(); }

void setDialogLook(DialogLook look) { lookStore() = std::move(look); }

DialogFrame::DialogFrame(QDialog* dialog, QWidget* window)
    : QWidget(window), dialog_(dialog), window_(window), dialogObject_(dialog), windowObject_(window) {
    setObjectName(QStringLiteral("dialogFrame"));
    setAttribute(Qt::WA_NoMousePropagation);
    // The scrim takes the pointer; the page under it gets no hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("dialogScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    scroll_->setWidget(holder);
    // setWidget() fills it with the window colour; the card shows through.
    holder->setAutoFillBackground(false);

    // The dialog leaves the view it was opened from for a frame over the
    // whole window; its scope lookups still start from that view.
    setScopeParent(this, dialog->parentWidget());
    // A sub-window: Tab and Shift+Tab cycle among the dialog's own controls.
    dialog->setParent(holder, Qt::SubWindow);
    // The frame places it: QDialog would otherwise centre it on the screen
    // when it shows.
    dialog->setAttribute(Qt::WA_Moved);
    dialog->setProperty(kFrameProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    column->addWidget(dialog);
    dialog->installEventFilter(this);
    window->installEventFilter(this);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { keepFocusInside(now); });
    hide();
}

DialogFrame::~DialogFrame() = default;

DialogFrame* DialogFrame::of(const QWidget* dialog) {
    if (!dialog) return nullptr;
    return qobject_cast<DialogFrame*>(dialog->property(kFrameProperty).value<QObject*>());
}

void DialogFrame::place() {
    if (!window_ || !dialog_) return;
    setGeometry(window_->rect());
    const DialogLook& look = dialogLook();
    const QRect room = rect().adjusted(look.insetH, look.insetV, -look.insetH, -look.insetV);
    QSize want = dialog_->sizeHint().expandedTo(dialog_->minimumSizeHint());
    want.setWidth(std::min(want.width(), std::max(room.width(), 0)));
    // Content that wraps (rows of chips, paragraphs) is as tall as it is at
    // the width it gets, which the size hint alone does not tell.
    if (dialog_->hasHeightForWidth()) want.setHeight(std::max(want.height(), dialog_->heightForWidth(want.width())));
    const bool scrolls = want.height() > room.height();
    if (scrolls) want.rwidth() += scroll_->verticalScrollBar()->sizeHint().width();
    const QSize size(std::min(want.width(), std::max(room.width(), 0)),
                     std::min(want.height(), std::max(room.height(), 0)));
    card_ = QRect(QPoint(0, 0), size);
    card_.moveCenter(rect().center());
    // The scrollbar keeps clear of the rounded corners.
    const int clear = scrolls ? int(look.radius / 2) : 0;
    scroll_->setGeometry(card_.adjusted(0, clear, 0, -clear));
    update();
}

void DialogFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const DialogLook& look = dialogLook();
    p.fillRect(rect(), look.scrim);
    if (card_.isEmpty()) return;
    p.setRenderHint(QPainter::Antialiasing);
    if (look.shadow) look.shadow(p, QRectF(card_), look.radius);
    QPainterPath path;
    path.addRoundedRect(QRectF(card_), look.radius, look.radius);
    p.fillPath(path, look.fill);
}

void DialogFrame::mousePressEvent(QMouseEvent* event) {
    // A click on the dimmed page outside the card dismisses the dialog.
    if (dialog_ && !card_.contains(event->position().toPoint()) && event->button() == Qt::LeftButton) dialog_->reject();
    event->accept();
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event) {
    // Compared as plain objects: the watched one may be part way through
    // its destruction.
    if (watched == windowObject_ && event->type() == QEvent::Resize) {
        place();
    } else if (watched == dialogObject_) {
        switch (event->type()) {
        case QEvent::ShowToParent:
            focusBefore_ = QApplication::focusWidget();
            place();
            raise();
            show();
            break;
        case QEvent::HideToParent: {
            hide();
            // Focus goes back where it was before the dialog opened.
            if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::PopupFocusReason);
            focusBefore_ = nullptr;
            break;
        }
        case QEvent::LayoutRequest:
            if (isVisible()) place();
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DialogFrame::keepFocusInside(QWidget* now) {
    if (!now || !dialog_ || !isVisible() || now->window() != window_) return;
    if (now == dialog_ || dialog_->isAncestorOf(now)) return;
    // A dialog opened from this one holds the focus in its own frame.
    for (QWidget* w = now; w; w = w->parentWidget())
        if (auto* other = qobject_cast<DialogFrame*>(w); other && other != this) return;
    dialog_->setFocus(Qt::OtherFocusReason);
}

bool dialogShownOver(const QWidget* window) {
    if (!window) return false;
    const QList<DialogFrame*> frames = window->findChildren<DialogFrame*>(Qt::FindDirectChildrenOnly);
    return std::any_of(frames.begin(), frames.end(), [](const DialogFrame* frame) { return frame->isVisible(); });
}

void openInFrame(QDialog* dialog) {
    QWidget* parent = dialog->parentWidget();
    if (parent && !DialogFrame::of(dialog)) new DialogFrame(dialog, parent->window());
    dialog->open();
    // Keys reach the dialog (Esc, Enter) unless it put the focus on one of
    // its controls itself.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != dialog && !dialog->isAncestorOf(focused))) dialog->setFocus(Qt::OtherFocusReason);
}

} // namespace qb
