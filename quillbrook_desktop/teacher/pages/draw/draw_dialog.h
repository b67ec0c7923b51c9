#pragma once

#include "quillbrook_desktop/teacher/pages/draw/draw_rules.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qb {

class ChoiceChip;
class StyledLabel;
class TeacherApp;
class WrapLayout;

// The dialog that fills an assessment with questions drawn at random from
// the school's ready questions, the installed past questions or both,
// narrowed by class level and topics. The draw happens once, when "Draw N"
// is pressed; the references it returns never include one the assessment
// already holds.
class DrawDialog : public QDialog {
    Q_OBJECT
public:
    DrawDialog(TeacherApp& app, qint64 subjectId, QSet<QuestionRef> inAssessment, QWidget* parent = nullptr);

    // Opens the dialog over `context` with open() and waits: the drawn
    // references, or none when it was cancelled or dismissed.
    static QCoro::Task<std::optional<QList<QuestionRef>>> draw(QWidget* context, TeacherApp& app, qint64 subjectId,
                                                               QSet<QuestionRef> inAssessment);
    // Each draw's generator is seeded from this; the system's generator when
    // empty (the default). For tests.
    static void setSeeder(std::function<std::uint64_t()> seeder);

    QLineEdit* countBox() const { return count_; }
    QComboBox* levelBox() const { return level_; }
    QComboBox* sourceBox() const { return source_; }
    StyledLabel* countLine() const { return countLine_; }
    QPushButton* drawButton() const { return draw_; }
    QPushButton* cancelButton() const { return cancel_; }
    // While the source takes past questions the computer does not hold: the
    // line that says so and its "Download it".
    StyledLabel* missingLine() const { return missing_; }
    QPushButton* downloadButton() const { return download_; }
    // The topic chips shown now, in list order.
    QList<ChoiceChip*> topicChips() const;
    // Ticks or unticks a topic as its chip does.
    void tickTopic(const QString& topic, bool ticked);
    const QSet<QString>& tickedTopics() const { return topics_; }
    // The references drawn by the last press of the draw button.
    const QList<QuestionRef>& drawn() const { return drawn_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void fitChips();
    void drawNow();

    TeacherApp& app_;
    qint64 subjectId_;
    QSet<QuestionRef> in_;
    QSet<QString> topics_;
    QList<QuestionRef> matching_;
    int wanted_ = 0;
    QList<QuestionRef> drawn_;

    QLineEdit* count_ = nullptr;
    QComboBox* level_ = nullptr;
    QComboBox* source_ = nullptr;
    QWidget* chips_ = nullptr;
    WrapLayout* chipWrap_ = nullptr;
    QWidget* chipArea_ = nullptr;
    StyledLabel* noTopics_ = nullptr;
    StyledLabel* countLine_ = nullptr;
    QWidget* missingRow_ = nullptr;
    StyledLabel* missing_ = nullptr;
    QPushButton* download_ = nullptr;
    bool poolHere_ = false;
    QPushButton* draw_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace qb
