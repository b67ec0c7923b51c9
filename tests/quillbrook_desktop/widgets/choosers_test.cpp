// The seams pages ask through: the file chooser, the link opener and the
// date and time pickers, with their real dialogs driven offscreen.
#include "quillbrook_desktop/widgets/date_time_pickers.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "quillbrook/ui/dialog_frame.h"
#include "testkit/async.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

using test::runTask;
using test::waitUntil;

// Starts the task and keeps what it gives, so the test can drive the dialog
// while the task waits.
template <class T>
struct Started {
    std::shared_ptr<std::optional<std::optional<T>>> result = std::make_shared<std::optional<std::optional<T>>>();
    QCoro::Task<void> running;
    explicit Started(QCoro::Task<std::optional<T>> task)
        : running([](QCoro::Task<std::optional<T>> t, auto out) -> QCoro::Task<void> {
              out->emplace(co_await std::move(t));
          }(std::move(task), result)) {}
    bool done() const { return result->has_value(); }
    std::optional<T> value() const { return **result; }
};

template <class W>
W* shown(QWidget& window) {
    W* found = nullptr;
    waitUntil([&] {
        for (W* w : window.findChildren<W*>())
            if (w->isVisible()) found = w;
        return found != nullptr;
    });
    return found;
}

TEST(LinkOpenerTest, OnlyWebAddressesReachTheOpener) {
    QList<QUrl> reached;
    bool answer = true;
    LinkOpener::setOpener([&](const QUrl& url) {
        reached << url;
        return answer;
    });
    struct Case {
        const char* address;
        bool opened;
    };
    for (const Case& c : {Case{"https://quillbrook.test/print/1.pdf", true}, Case{"  http://10.0.0.2:8080/p ", true},
                          Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                          Case{"ftp://files.test/p", false}, Case{"https://", false}, Case{"paper.pdf", false},
                          Case{"", false}}) {
        reached.clear();
        EXPECT_EQ(LinkOpener::open(c.address), c.opened) << c.address;
        EXPECT_EQ(reached.size(), c.opened ? 1 : 0) << c.address;
    }
    answer = false; // the browser could not be started
    EXPECT_FALSE(LinkOpener::open("https://quillbrook.test/p"));
    LinkOpener::setOpener({});
}

TEST(FileChooserTest, TheFileDialogGivesThePathOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    QWidget window;
    window.resize(800, 600);
    window.show();

    Started<QString> chosen(FileChooser::choose(&window, {.title = "Choose a picture",
                                                          .nameFilters = {"Pictures (*.png *.jpg *.jpeg)"},
                                                          .folder = dir.path()}));
    QFileDialog* dialog = shown<QFileDialog>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Choose a picture");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(waitUntil([&] { return chosen.done(); }));
    EXPECT_EQ(chosen.value(), path);

    Started<QString> cancelled(FileChooser::choose(&window, {.mode = FileChoice::Mode::save, .suggestedName = "paper.pdf"}));
    dialog = shown<QFileDialog>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return cancelled.done(); }));
    EXPECT_EQ(cancelled.value(), std::nullopt);
}

TEST(FileChooserTest, ItOpensInTheWindowAtHomeThenWhereTheLastFileWasFound) {
    FileChooser::forgetLastFolder();
    QTemporaryDir elsewhere;
    const QString picked = elsewhere.filePath("marks.xlsx");
    QFile file(picked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_NE(QDir::currentPath(), QDir::homePath()); // or the first check proves nothing
    QWidget window;
    window.resize(1000, 700);
    window.show();

    Started<QString> first(FileChooser::choose(&window, {.title = "Choose a file"}));
    QFileDialog* dialog = shown<QFileDialog>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(QDir::homePath()).absolutePath()) << "never the working folder";
    // Inside the window's dialog frame, as every other dialog.
    EXPECT_NE(DialogFrame::of(dialog), nullptr);
    EXPECT_FALSE(dialog->isWindow());
    dialog->selectFile(picked);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    EXPECT_EQ(first.value(), picked);

    Started<QString> next(FileChooser::choose(&window, {.mode = FileChoice::Mode::save, .suggestedName = "marks.csv"}));
    dialog = shown<QFileDialog>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(elsewhere.path()).absolutePath());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return next.done(); }));
    // A cancelled chooser leaves the folder as it was; a page's own folder wins.
    Started<QString> own(FileChooser::choose(&window, {.folder = QDir::tempPath()}));
    dialog = shown<QFileDialog>(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return own.done(); }));
    EXPECT_EQ(FileChooser::startFolder(), QDir(elsewhere.path()).absolutePath());
    FileChooser::forgetLastFolder();
}

TEST(FileChooserTest, AChooserGoneWithItsWindowGivesNothing) {
    auto window = std::make_unique<QWidget>();
    window->show();
    Started<QString> chosen(FileChooser::choose(window.get(), {}));
    ASSERT_NE(shown<QFileDialog>(*window), nullptr);
    window.reset();
    ASSERT_TRUE(waitUntil([&] { return chosen.done(); }));
    EXPECT_EQ(chosen.value(), std::nullopt);
}

TEST(FileChooserTest, ATestChooserTakesThePlaceOfTheDialog) {
    FileChooser::setChooser([](QWidget*, FileChoice choice) -> QCoro::Task<std::optional<QString>> {
        co_return "/tmp/" + choice.suggestedName;
    });
    EXPECT_EQ(runTask(FileChooser::choose(nullptr, {.suggestedName = "a.pdf"})), "/tmp/a.pdf");
    FileChooser::setChooser({});
}

TEST(DatePickerTest, TheCalendarGivesTheChosenDateWithinItsRange) {
    QWidget window;
    window.resize(900, 700);
    window.show();
    const DateChoice choice{.initial = QDate(2020, 1, 1), .first = QDate(2026, 3, 1), .last = QDate(2026, 12, 31)};
    Started<QDate> picked(DatePicker::pick(&window, choice));
    auto* calendar = shown<QCalendarWidget>(window);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 1)); // held within the range
    // The theme's calendar: seven columns of days, no week numbers.
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->model()->columnCount(), 7);
    // The theme's buttons, words without stock icons, in the window's frame.
    for (const char* name : {"pickerOk", "pickerCancel"}) {
        auto* button = window.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->property("qbButton").isValid()) << name;
        EXPECT_TRUE(button->icon().isNull()) << name;
    }
    EXPECT_EQ(window.findChild<QPushButton*>("pickerOk")->property("qbButton").toString(), "filled");
    EXPECT_NE(DialogFrame::of(window.findChild<QDialog*>("pickerDialog")), nullptr);
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 12, 31));
    calendar->setSelectedDate(QDate(2026, 5, 20));
    window.findChild<QPushButton*>("pickerOk")->click();
    ASSERT_TRUE(waitUntil([&] { return picked.done(); }));
    EXPECT_EQ(picked.value(), QDate(2026, 5, 20));

    Started<QDate> cancelled(DatePicker::pick(&window, choice));
    ASSERT_NE(shown<QCalendarWidget>(window), nullptr);
    window.findChild<QPushButton*>("pickerCancel")->click();
    ASSERT_TRUE(waitUntil([&] { return cancelled.done(); }));
    EXPECT_EQ(cancelled.value(), std::nullopt);
}

TEST(TimePickerTest, TheTimeComesBackWithoutSeconds) {
    QWidget window;
    window.resize(900, 700);
    window.show();
    Started<QTime> picked(TimePicker::pick(&window, QTime(9, 0)));
    auto* edit = shown<QTimeEdit>(window);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->time(), QTime(9, 0));
    edit->setTime(QTime(14, 35, 42));
    window.findChild<QPushButton*>("pickerOk")->click();
    ASSERT_TRUE(waitUntil([&] { return picked.done(); }));
    EXPECT_EQ(picked.value(), QTime(14, 35, 0));

    TimePicker::setPicker([](QWidget*, QTime) -> QCoro::Task<std::optional<QTime>> { co_return std::nullopt; });
    EXPECT_EQ(runTask(TimePicker::pick(&window, QTime(9, 0))), std::nullopt);
    TimePicker::setPicker({});
}

} // namespace
} // namespace qb
