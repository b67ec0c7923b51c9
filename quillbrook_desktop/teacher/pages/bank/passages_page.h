#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/question_records.h"

#include <QList>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class PageBody;
class StyledLabel;
class TeacherApp;

// A full page over the window: the page's ground, its column and a bar of
// "Back" (which pops the page) and the title, to which more may be added.
struct FullPageFrame {
    QVBoxLayout* column;
    QHBoxLayout* bar;
    StyledLabel* title;
};
FullPageFrame fullPageFrame(QWidget* page, const QString& title);

// One passage or instruction with its subject, its words (pictures from its
// first question), its questions in their order (retired ones too) and
// "Add a question to it", which opens the editor on a new question already
// in the group.
class GroupCard : public QWidget {
    Q_OBJECT
public:
    // The passage box's greatest height; longer passages scroll inside.
    static constexpr int kPassageHeight = 220;

    GroupCard(TeacherApp& app, qint64 subjectId, TGroup group, QWidget* parent = nullptr);

    const TGroup& group() const { return group_; }
    const QList<TQuestion>& questions() const { return questions_; }
    StyledLabel* countLabel() const { return count_; }
    QScrollArea* passageBox() const { return passage_; }

private:
    void addQuestion();

    TeacherApp& app_;
    qint64 subjectId_;
    TGroup group_;
    QList<TQuestion> questions_;
    StyledLabel* count_ = nullptr;
    QScrollArea* passage_ = nullptr;
};

// The passages and instructions that the school's questions share, each as
// a GroupCard, by subject and label; subject chips when there are two or
// more subjects. Opened over the bank page with a back arrow.
class PassagesPage : public View {
    Q_OBJECT
public:
    explicit PassagesPage(QWidget* parent = nullptr);

    const std::optional<qint64>& subject() const { return subject_; }
    QList<GroupCard*> cards() const;

protected:
    void rebuild() override;

private:
    PageBody* body_;
    QWidget* content_ = nullptr;
    std::optional<qint64> subject_;
};

} // namespace qb
