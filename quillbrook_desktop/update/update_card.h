#pragma once

#include "quillbrook/ui/view.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class Updater;
class UpdateCardBody;

// The card in the bottom-right corner of every screen after loading. It
// shows while the updater has an offer that was not put aside ("Later"), or
// while an update is under way or has failed, and never while a test holds
// the exam mode (AppWindow::isExamMode). Coming and going is animated
// over 650 ms: it slides up from 45% of its height below, grows from 85% at
// its bottom-right corner and fades in during the first 40%.
class UpdateCard : public View {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 650;

    explicit UpdateCard(QWidget* parent = nullptr);

    // "card" while the card shows (or comes), "none" otherwise.
    QString key() const { return key_; }
    UpdateCardBody* body() const { return body_; }
    bool transitioning() const;

    // Whether the card shows for this updater.
    static bool shows(const Updater* updater);

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void animate(bool entering);

    QString key_ = QStringLiteral("none");
    QPointer<UpdateCardBody> body_;
    QPointer<QVariantAnimation> transition_;
    QPixmap snapshot_; // the card drawn during a transition
    QSize lastSize_;
    bool entering_ = false;
};

// The card itself: the offer's version, its notes, the download's progress,
// the failure and the buttons, under a pulse (1800 ms) that bobs the icon
// and widens a glow while nothing is under way.
class UpdateCardBody : public View {
    Q_OBJECT
public:
    static constexpr int kPulseMs = 1800;
    static constexpr int kWidth = 390;
    static constexpr int kGlow = 10;
    // Its fixed width with the height its wrapped lines need at that width
    // (a plain size hint measures wrapped labels at another width).
    QSize sizeHint() const override;

    explicit UpdateCardBody(Updater& updater, QWidget* parent = nullptr);

    // The pulse's value 0…1; 0 at rest.
    double pulse() const { return pulse_; }
    bool pulsing() const;
    // The icon's offset for a pulse value: up to 4 pixels up and back.
    static double bobOffset(double t);

    QString title() const;
    QString subtitle() const;
    // The texts of the buttons shown, left to right.
    QStringList buttons() const;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setPulse(double t);

    QPointer<Updater> updater_;
    double pulse_ = 0;
    QPointer<QVariantAnimation> animation_;
    QWidget* iconBox_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* notes_;
    QProgressBar* bar_;
    QLabel* downloading_;
    QLabel* installing_;
    QLabel* error_;
    QWidget* buttonRow_;
    QPushButton* later_;
    QPushButton* website_;
    QPushButton* install_;
    QPushButton* open_;
};

} // namespace qb
