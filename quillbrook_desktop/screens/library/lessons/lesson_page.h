#pragma once

#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook/ui/view.h"

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace qb {

class BoxButton;
class TesselUi;

// What the lesson page needs of an embedded web view. The program supplies
// one over Qt WebEngine (qb_lesson_view); this library never links it.
class LessonView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The view to show. Once placed it belongs to its parent; until then,
    // and when it was never placed, to this object.
    virtual QWidget* widget() = 0;
    virtual QCoro::Task<void> initialise() = 0;
    virtual void setBackground(const QColor& color) = 0;
    // Refuses every window the page asks to open.
    virtual void denyPopups() = 0;
    // Loads the page; throws QbException when it does not load.
    virtual QCoro::Task<void> load(const QUrl& url) = 0;
    virtual void runScript(const QString& script) = 0;

signals:
    // What the page posted.
    void posted(const QVariant& message);
};

// The plain lesson: the lesson's words shown natively where the web view
// cannot start (a notice first), or the missing-lesson panel without one.
class PlainLesson : public QScrollArea {
    Q_OBJECT
public:
    PlainLesson(const std::optional<Lesson>& lesson, const QString& title, QWidget* parent = nullptr);

    static constexpr int kMaxWidth = 780;
};

// One lesson: played in the embedded web view, or read as a plain lesson,
// with the lessons before and after it, and a practice on its topic.
class LessonPage : public View {
    Q_OBJECT
public:
    explicit LessonPage(LessonInfo lesson, QWidget* parent = nullptr);
    ~LessonPage() override;

    // Whether the web view can run here. Replaceable; the program sets it to
    // VideoWindow::available with its web views. Without them it answers no.
    using Availability = std::function<QCoro::Task<bool>()>;
    static Availability& playerAvailable();
    // How the page makes its web view (none: the plain lesson is shown).
    using ViewFactory = std::function<std::shared_ptr<LessonView>()>;
    static void setViews(ViewFactory factory);
    static const ViewFactory& views();
    // The folder the lesson page's files are installed in ("lesson-player"
    // inside it): the program's data folder unless a test sets another.
    static void setDataFolder(const QString& folder);

    // A tool the page may open over the lesson: its id, title and page.
    struct Tool {
        QString id;
        QString title;
        std::function<QWidget*()> route;
    };
    // The catalogue of tools sent to the page and opened from it.
    static void setTools(QList<Tool> tools);
    static const QList<Tool>& tools();

    const LessonInfo& info() const { return info_; }
    const std::optional<Lesson>& lesson() const { return lesson_; }
    // None while starting, true in the web view, false for the plain lesson.
    const std::optional<bool>& mode() const { return mode_; }
    LessonView* view() const { return view_.get(); }
    bool listening() const { return bool(subscription_); }
    // How many times the lesson has been sent to the page.
    int sent() const { return sent_; }

    // Sends the lesson to the page (nothing before it is loaded or without a
    // view).
    void show();
    // Answers what the page posted: "ready", "tool" and "link".
    void heard(const QVariant& posted);
    // A practice of 10 questions on the lesson's topic, or a note that there
    // are none.
    void practise();

    // Opens the assistant's panel beside the lesson, asking `ask` once it
    // is ready (nothing to ask for Ctrl+J); nothing without an assistant.
    void askAssistant(std::optional<QString> ask);

    static QString noPracticeText();
    // What "Ask Tessel about this lesson" asks.
    static QString askText();

protected:
    void showEvent(QShowEvent* event) override;
    void rebuild() override;

private:
    QCoro::Task<void> start();
    void showMode(bool web);
    void release();

    LessonInfo info_;
    QPointer<TesselUi> ui_; // the assistant told of the open lesson
    std::optional<Lesson> lesson_;
    std::optional<bool> mode_;
    std::shared_ptr<LessonView> view_;
    QMetaObject::Connection subscription_;
    bool started_ = false;
    int sent_ = 0;
    QWidget* actions_ = nullptr;
    QStackedLayout* body_ = nullptr;
    QWidget* shownBody_ = nullptr;
};

} // namespace qb
