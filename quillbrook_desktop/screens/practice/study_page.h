#pragma once

#include "quillbrook_desktop/screens/practice/study_builder.h"
#include "quillbrook/ui/view.h"

#include <QString>

#include <any>
#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace qb {

class StudyApp;

// The session builder: five numbered steps (subject, exam, what to
// practise, how many, how it runs) and the live session summary with
// "Start practising". Its choices live as long as the view; every build
// recomputes the counts from the question bank.
class SessionBuilderView : public View {
    Q_OBJECT
public:
    SessionBuilderView(std::optional<qint64> subjectId, std::optional<qint64> topicId,
                       std::function<void(qint64)> onSubject, QWidget* parent = nullptr);
    ~SessionBuilderView() override;

    const SessionBuilder& builder() const { return builder_; }
    // Starts the session the choices describe, as "Start practising" does.
    void start();

protected:
    void rebuild() override;

private:
    BuilderInputs inputsFor(StudyApp& app, const SubjectInfo& subject);
    // Runs a choice and builds again.
    void choose(const std::function<void()>& change);
    QWidget* stepsLeft(StudyApp& app);
    QWidget* stepsRight();
    QWidget* summary();
    QWidget* startBar();

    std::optional<qint64> subjectId_;
    std::optional<qint64> topicId_;
    std::function<void(qint64)> onSubject_;
    bool started_ = false;
    SessionBuilder builder_;
    QWidget* content_ = nullptr;
    QWidget* startBar_ = nullptr;
};

// The student shell's "Study Mode" page: the tabs "Build a session",
// "Year × topic map" and "My mistakes" over the chosen tab's body. It takes
// the shell's hand-over argument once, when it is first built: a subject
// id, a StudyPreset (subject and topic) or the text "mistakes".
class StudyPage : public View {
    Q_OBJECT
public:
    explicit StudyPage(QWidget* parent = nullptr);
    ~StudyPage() override;

    const QString& tab() const { return tab_; }
    void selectTab(const QString& tab);
    std::optional<qint64> subjectId() const { return subjectId_; }
    std::optional<qint64> topicId() const { return topicId_; }
    // The body shown now (the builder on "build").
    QWidget* body() const { return body_; }

    // Reads a hand-over argument as the page does.
    void takeArgument(const std::any& arg);

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showBody();

    bool tookArgument_ = false;
    QString tab_ = QStringLiteral("build");
    std::optional<QString> shownTab_; // the tab the strip shows
    std::optional<qint64> subjectId_;
    std::optional<qint64> topicId_;
    QVBoxLayout* column_ = nullptr;
    QWidget* strip_ = nullptr;
    QWidget* body_ = nullptr;
    QString bodyTab_;
};

} // namespace qb
