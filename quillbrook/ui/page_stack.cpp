#include "quillbrook/ui/page_stack.h"

#include "quillbrook/ui/effect_hold.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <algorithm>
#include <stdexcept>

namespace qb {

namespace {

QCoro::Task<QVariant> resultOf(Completer<QVariant>::Awaiter future) {
    std::optional<QVariant> result = co_await std::move(future);
    co_return result.value_or(QVariant());
}

} // namespace

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {}

PageStack::~PageStack() {
    // The pages die with the stack as its children; their awaiters get null.
    auto pages = std::move(pages_);
    pages_.clear();
    for (Entry& e : pages) {
        disconnect(e.destroyed);
        e.done.cancel();
    }
}

PageStack* PageStack::of(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* stack = qobject_cast<PageStack*>(w)) return stack;
    }
    return nullptr;
}

Completer<QVariant> PageStack::add(QWidget* page) {
    if (!page) throw std::invalid_argument("PageStack: cannot show a null page");
    if (std::any_of(pages_.begin(), pages_.end(), [page](const Entry& e) { return e.page == page; })) {
        throw std::logic_error("PageStack: the page is already on the stack");
    }
    Entry entry{page, {}, {}};
    entry.destroyed = connect(page, &QObject::destroyed, this, [this, page] { forget(page); });
    QWidget* covered = pages_.empty() ? nullptr : pages_.back().page;
    addWidget(page);
    pages_.push_back(entry);
    setCurrentWidget(page);
    if (covered && motion_ && motion_()) fadeForwards(covered, page);
    return entry.done;
}

QCoro::Task<QVariant> PageStack::push(QWidget* page) {
    // Only the awaiter goes into the task: should the entry ever vanish
    // unsettled, its last Completer cancels, and the task gets null.
    return resultOf(add(page).future());
}

QCoro::Task<QVariant> PageStack::replace(QWidget* page) {
    if (pages_.empty()) return push(page);
    QWidget* replaced = pages_.back().page;
    auto future = add(page).future();
    // The new page is on top already, so the stack never shows an empty frame.
    auto it = std::find_if(pages_.begin(), pages_.end(), [replaced](const Entry& e) { return e.page == replaced; });
    Entry old = *it;
    pages_.erase(it);
    disconnect(old.destroyed);
    removeWidget(replaced);
    replaced->deleteLater();
    old.done.cancel();
    return resultOf(std::move(future));
}

void PageStack::pop(QVariant result) {
    if (pages_.size() <= 1) return;
    removeTop(std::move(result));
    showTop();
}

void PageStack::popUntilFirst() {
    if (pages_.size() <= 1) return;
    while (pages_.size() > 1) removeTop(std::nullopt);
    showTop();
}

void PageStack::removeTop(std::optional<QVariant> result) {
    // A fade still running ends first: its animations would otherwise be
    // left pointing at the page's effects, which go with the page.
    if (transition_) transition_->setCurrentTime(transition_->totalDuration());
    Entry entry = pages_.back();
    pages_.pop_back();
    disconnect(entry.destroyed);
    removeWidget(entry.page);
    // Later: the page may be popping itself from one of its own slots.
    entry.page->deleteLater();
    if (result) {
        entry.done.complete(std::move(*result));
    } else {
        entry.done.cancel();
    }
}

void PageStack::forget(QWidget* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(), [page](const Entry& e) { return e.page == page; });
    if (it == pages_.end()) return;
    Entry entry = *it;
    pages_.erase(it);
    entry.done.cancel();
    showTop();
}

void PageStack::showTop() {
    if (!pages_.empty()) setCurrentWidget(pages_.back().page);
}

void PageStack::fadeForwards(QWidget* from, QWidget* to) {
    if (transition_) transition_->setCurrentTime(transition_->totalDuration()); // the last one ends now
    if (!isVisible()) return;
    auto* group = new QParallelAnimationGroup(this);

    // A picture of the covered page fades out beneath the new one.
    QPointer<QLabel> ghost;
    if (const QPixmap before = from->grab(); !before.isNull()) {
        ghost = new QLabel(this);
        ghost->setObjectName(QStringLiteral("fadingPage"));
        ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        ghost->setPixmap(before);
        ghost->setGeometry(rect());
        auto* ghostOpacity = new QGraphicsOpacityEffect(ghost);
        ghost->setGraphicsEffect(ghostOpacity);
        ghost->show();
        ghost->stackUnder(to);
        auto* out = new QPropertyAnimation(ghostOpacity, "opacity", group);
        out->setDuration(kFadeForwardsMs);
        out->setStartValue(1.0);
        out->setEndValue(0.0);
    }

    auto* opacity = new QGraphicsOpacityEffect(to);
    opacity->setOpacity(0.0);
    to->setGraphicsEffect(opacity);
    holdInnerEffects(to, opacity);
    auto* in = new QPropertyAnimation(opacity, "opacity", group);
    in->setDuration(kFadeForwardsMs);
    in->setStartValue(0.0);
    in->setEndValue(1.0);
    in->setEasingCurve(QEasingCurve::OutCubic);
    const QPoint place = contentsRect().topLeft();
    const QPoint forward = place + QPoint(std::max(1, width() / 20), 0);
    to->move(forward);
    auto* slide = new QPropertyAnimation(to, "pos", group);
    slide->setDuration(kFadeForwardsMs);
    slide->setStartValue(forward);
    slide->setEndValue(place);
    slide->setEasingCurve(QEasingCurve::OutCubic);

    QPointer<QWidget> page(to);
    connect(group, &QAbstractAnimation::finished, this, [this, group, page, ghost] {
        if (ghost) ghost->deleteLater();
        if (transition_ == group) transition_ = nullptr;
        if (page) {
            page->setGraphicsEffect(nullptr); // drawn straight again
            if (page == currentWidget()) page->setGeometry(contentsRect());
        }
        group->deleteLater();
    });
    transition_ = group;
    group->start();
}

} // namespace qb
