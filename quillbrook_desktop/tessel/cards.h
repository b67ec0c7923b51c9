#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/tessel/tessel_records.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/tessel/entry_points.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

// The teacher shell's sections the cards open.
enum class TesselTeacherSection { teaching, assessments, results, bank, materials, reminders, reports };

// An assessment as a teacher card needs it.
struct TesselAssessment {
    QString uuid;
    int sat = 0;             // how many candidates sat it
    bool hasResults = false; // hand-ins are kept for it
};

// The teacher shell as the cards see it: its navigator, its session's sync
// and the pages of an assessment. The teacher's workspace supplies it.
class TesselTeacherShell {
public:
    virtual ~TesselTeacherShell() = default;
    // Makes the section current; the results page takes an assessment uuid.
    virtual void go(TesselTeacherSection section, std::optional<QString> arg = std::nullopt) = 0;
    virtual QCoro::Task<void> sync(bool packsToo) = 0;
    virtual std::optional<TesselAssessment> assessment(const QString& uuid) = 0;
    // Push the assessment's editor (an existing one) or its marking page,
    // completing when it closes.
    virtual QCoro::Task<void> openEditor(QWidget* context, QString uuid) = 0;
    virtual QCoro::Task<void> openMarking(QWidget* context, QString uuid) = 0;
};

// The pages a card opens that live in libraries above the assistant (they
// hold assistant buttons themselves). The application fills them at start;
// a kind whose opener is missing runs the last row of the kind table, as in
// the other shell.
struct TesselCardPages {
    std::function<QWidget*(const Sitting&)> practice;                           // PracticePage
    std::function<QWidget*(const Sitting&)> daily;                              // DailyPage
    std::function<QWidget*(QList<UtmePlanEntry>, UtmeFormat)> jambReady;       // JambReadyScreen
    std::function<QCoro::Task<void>(QWidget* context, LessonInfo)> openLesson;
    std::function<QCoro::Task<void>(QWidget* context, KbVideo)> playVideo;
    // The catalogue: a maker of the tool's page, or an empty function for an
    // id it does not hold.
    std::function<std::function<QWidget*()>(const QString& toolId)> tool;
    // The teacher shell holding the context, or null. The run keeps it for
    // as long as it lasts; it answers nothing once its session has gone.
    std::function<std::shared_ptr<TesselTeacherShell>(QWidget* context)> teacher;
};

TesselCardPages& tesselCardPages();

// The glyph name of a card's icon key.
QString tesselCardIcon(const TesselCard& card);

// The address of the service's app page, "<web site host>/app".
QString tesselAppPage();

// Runs a card's action from the view `context` (a tile, the moment card).
// Completes when the awaited steps are done.
QCoro::Task<void> runTesselCard(QWidget* context, TesselCard card, std::optional<qint64> messageId = std::nullopt);

// The practice a card describes (its "subject_id", "topic_ids", "pool",
// "classes", "count", "exam_body"), opened from the student shell.
QCoro::Task<void> runTesselPractice(QWidget* context, Json params);

// The tile most cards draw as: an icon in a small square, the label in bold
// and the trailing text or an arrow. Hover lifts it; done paints it green.
class TesselActionTile : public EntryBox {
    Q_OBJECT
public:
    TesselActionTile(QString label, QString icon, std::function<void()> onTap, bool done = false,
                     std::optional<QString> trailing = std::nullopt, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const QString& icon() const { return icon_; }
    bool done() const { return done_; }
    const std::optional<QString>& trailing() const { return trailing_; }
    void set(QString label, QString icon, bool done, std::optional<QString> trailing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovered) override;

private:
    QString label_;
    QString icon_;
    bool done_;
    std::optional<QString> trailing_;
    double lift_ = 0; // 0..1 of the hover rise
};

// The cards under one assistant message, 8 px apart, as wide as the panel.
class TesselCards : public View {
    Q_OBJECT
public:
    TesselCards(QList<TesselCard> cards, bool fresh, std::optional<qint64> messageId, QWidget* parent = nullptr);

    const QList<TesselCard>& cards() const { return cards_; }

protected:
    void rebuild() override;

private:
    QList<TesselCard> cards_;
    bool fresh_;
    std::optional<qint64> messageId_;
    QList<QPair<QString, TesselActionTile*>> labTiles_; // tool id, tile
};

} // namespace qb
