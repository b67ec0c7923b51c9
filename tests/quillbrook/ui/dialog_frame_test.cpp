#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook/ui/dialogs.h"

#include "testkit/async.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qb {
namespace {

// A page painted in one colour, so the scrim shows as a change of it.
class Page : public QWidget {
public:
    Page() {
        resize(1024, 700);
        auto* column = new QVBoxLayout(this);
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("pageField"));
        column->addWidget(field);
        column->addStretch(1);
    }
    QLineEdit* field;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xF3, 0xF5, 0xFF)); }
};

// A dialog of a field and two buttons, "Keep" (the default) and "Drop",
// whose content is `height` tall.
struct TestDialog {
    explicit TestDialog(QWidget* parent, int height = 120) {
        dialog = new QDialog(parent);
        auto* column = new QVBoxLayout(dialog);
        column->setContentsMargins(24, 24, 24, 18);
        field = new QLineEdit(dialog);
        column->addWidget(field);
        auto* filler = new QWidget(dialog);
        filler->setFixedSize(400, height);
        column->addWidget(filler);
        drop = new QPushButton(QStringLiteral("Drop"), dialog);
        keep = new QPushButton(QStringLiteral("Keep"), dialog);
        drop->setAutoDefault(false);
        keep->setAutoDefault(false);
        keep->setDefault(true);
        column->addWidget(drop);
        column->addWidget(keep);
        QObject::connect(keep, &QPushButton::clicked, dialog, [d = dialog] { d->done(7); });
        QObject::connect(drop, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    QDialog* dialog;
    QLineEdit* field;
    QPushButton* drop;
    QPushButton* keep;
};

class DialogFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = std::make_unique<Page>();
        page->show();
        page->activateWindow();
        QApplication::setActiveWindow(page.get());
        QApplication::processEvents();
        page->field->setFocus();
    }

    // Opens the dialog as the screens do and returns the result holder.
    std::shared_ptr<std::optional<int>> open(QDialog* dialog) {
        auto result = std::make_shared<std::optional<int>>();
        running_ = [](QCoro::Task<int> task, std::shared_ptr<std::optional<int>> out) -> QCoro::Task<void> {
            *out = co_await std::move(task);
        }(awaitDialog(dialog), result);
        QApplication::processEvents();
        return result;
    }

    std::unique_ptr<Page> page;

private:
    std::optional<QCoro::Task<void>> running_;
};

TEST_F(DialogFrameTest, OpensInsideTheWindowOverADimmedPageOnARoundedCard) {
    TestDialog t(page.get());
    const QSize content = t.dialog->sizeHint();
    auto result = open(t.dialog);

    EXPECT_FALSE(t.dialog->isWindow());
    EXPECT_TRUE(t.dialog->isVisible());
    EXPECT_TRUE(page->isAncestorOf(t.dialog));
    DialogFrame* frame = DialogFrame::of(t.dialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), page->rect());
    EXPECT_EQ(frame->cardRect().size(), content) << "the card sizes to its content";
    EXPECT_EQ(frame->cardRect().center(), page->rect().center());

    const QImage shot = page->grab().toImage();
    const QColor dimmed = shot.pixelColor(5, page->height() - 5);
    EXPECT_LT(dimmed.lightness(), QColor(0xF3, 0xF5, 0xFF).lightness() - 60) << "the page is dimmed";
    const QRect card = frame->cardRect();
    EXPECT_EQ(shot.pixelColor(card.center().x(), card.top() + 8), QColor(Qt::white));
    // The corners are rounded at 22: the very corner shows the scrim.
    EXPECT_EQ(shot.pixelColor(card.left() + 1, card.top() + 1), dimmed);
    EXPECT_EQ(shot.pixelColor(card.left() + 26, card.top() + 1), QColor(Qt::white));

    const QPointer<DialogFrame> watch(frame);
    t.dialog->reject();
    EXPECT_TRUE(test::waitUntil([&] { return result->has_value(); }));
    EXPECT_TRUE(watch.isNull() || !watch->isVisible());
    EXPECT_TRUE(test::waitUntil([&] { return watch.isNull(); })) << "the frame goes with its dialog";
    EXPECT_TRUE(page->field->hasFocus()) << "focus goes back where it was";
}

TEST_F(DialogFrameTest, KeysAndClicksThatCloseTheDialog) {
    struct Row {
        const char* name;
        std::function<void(TestDialog&)> act;
        int expected;
    };
    const Row rows[] = {
        {"Enter presses the default", [](TestDialog& t) { QTest::keyClick(t.dialog, Qt::Key_Return); }, 7},
        {"Enter in a field too", [](TestDialog& t) {
             t.field->setFocus();
             QTest::keyClick(t.field, Qt::Key_Return);
         }, 7},
        {"Esc cancels", [](TestDialog& t) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
         QDialog::Rejected},
        {"a click on the dimmed page cancels", [](TestDialog& t) {
             QTest::mouseClick(DialogFrame::of(t.dialog), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
         }, QDialog::Rejected},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestDialog t(page.get());
        auto result = open(t.dialog);
        ASSERT_TRUE(t.dialog->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == t.dialog)
            << "the keyboard focus moves into the dialog";
        row.act(t);
        ASSERT_TRUE(test::waitUntil([&] { return result->has_value(); }));
        EXPECT_EQ(**result, row.expected);
    }
}

TEST_F(DialogFrameTest, KeepsTheFocusInsideWhileOpen) {
    TestDialog t(page.get());
    auto result = open(t.dialog);
    t.field->setFocus();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        EXPECT_TRUE(t.dialog->isAncestorOf(now)) << "Tab " << i << " left for " << (now ? qPrintable(now->objectName()) : "nothing");
    }
    page->field->setFocus();
    EXPECT_FALSE(page->field->hasFocus()) << "the page behind cannot take the focus";
    t.dialog->reject();
    ASSERT_TRUE(test::waitUntil([&] { return result->has_value(); }));
}

TEST_F(DialogFrameTest, ATallDialogScrollsWithinTheWindow) {
    TestDialog t(page.get(), 1200);
    auto result = open(t.dialog);
    DialogFrame* frame = DialogFrame::of(t.dialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_LE(frame->cardRect().height(), page->height());
    EXPECT_TRUE(page->rect().contains(frame->cardRect()));
    EXPECT_TRUE(frame->scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_GT(frame->scrollArea()->verticalScrollBar()->maximum(), 0);

    // A taller window gives it more room, on the spot.
    page->resize(1024, 1600);
    QApplication::processEvents();
    EXPECT_EQ(frame->cardRect().height(), t.dialog->sizeHint().height());
    t.dialog->reject();
    ASSERT_TRUE(test::waitUntil([&] { return result->has_value(); }));
}

} // namespace
} // namespace qb
