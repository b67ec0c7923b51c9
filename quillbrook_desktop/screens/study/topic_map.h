#pragma once

#include "quillbrook/practice/engine/practice_draw.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/screens/study/study_counts.h"

#include <QAbstractButton>
#include <QHash>
#include <QPointer>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QVariantAnimation;

namespace qb {

// One square of the topic map: how many questions of a year are on a topic,
// coloured by the topic's mastery. An empty square is plain and takes no
// taps. Its fill, outline and number colours move to a new look over 200 ms.
class MapCell : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QRgb fill = 0;
        QRgb outline = 0; // with outlineWidth 0: none
        double outlineWidth = 0;
        QRgb number = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };

    MapCell(int count, std::optional<AceState> state, bool practised, bool selected, std::function<void()> onTap,
            QWidget* parent = nullptr);

    static Look lookFor(int count, std::optional<AceState> state, bool practised, bool selected);

    int count() const { return count_; }
    const Look& look() const { return to_; }
    // Moves to the new look (animated when shown).
    void setLook(std::optional<AceState> state, bool practised, bool selected);

    QSize sizeHint() const override { return {32, 28}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    Look from_;
    Look to_;
    double t_ = 1;
    QVariantAnimation* fade_ = nullptr;
};

// The "Year × topic map" of the Study page: for one subject a grid of its
// past questions, one row per topic and one column per exam year (newest
// first), and a details panel for the square chosen, from which the student
// practises those questions or the topic across every year. The subject
// comes from the Study page and goes back to it through onSubject.
class TopicMap : public View {
    Q_OBJECT
public:
    using Cell = std::pair<qint64, int>; // (topic id, year)

    TopicMap(std::optional<qint64> subjectId, std::function<void(qint64)> onSubject, QWidget* parent = nullptr);
    ~TopicMap() override;

    const std::optional<SubjectInfo>& subject() const { return subject_; }
    const QString& examBody() const { return examBody_; }
    const std::optional<Cell>& cell() const { return cell_; }
    const TopicGrid& grid() const { return grid_; }

    // The student's choices, as the controls make them.
    void chooseSubject(const SubjectInfo& subject);
    void chooseExamBody(const QString& examBody);
    void selectCell(qint64 topicId, int year);
    // "Practise these" and "This topic, every year" for the chosen square.
    void practiseThese();
    void practiseTopic();

    // What the two buttons ask the practice engine for.
    static PracticeChoice theseChoice(qint64 topicId, int year, int count, const QString& examBody);
    static PracticeChoice topicChoice(qint64 topicId, const QString& examBody);

    MapCell* cellAt(qint64 topicId, int year) const { return cells_.value({topicId, year}); }

protected:
    void rebuild() override;

private:
    QWidget* topRow();
    QWidget* gridPanel(const ProgressView& progress);
    QWidget* details(const ProgressView& progress);
    void open(const PracticeChoice& choice);

    std::optional<qint64> subjectId_;
    std::function<void(qint64)> onSubject_;
    bool started_ = false;
    std::optional<SubjectInfo> subject_;
    QString examBody_ = QStringLiteral("all");
    std::optional<Cell> cell_;

    TopicGrid grid_;
    // What the shown grid was built for: the squares are kept (and animate)
    // while it stays the same.
    QString shownShape_;
    QWidget* content_ = nullptr;
    QWidget* gridBox_ = nullptr;
    QWidget* detailsBox_ = nullptr;
    QHash<Cell, QPointer<MapCell>> cells_;
};

} // namespace qb
