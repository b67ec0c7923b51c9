#pragma once

#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/widgets/typed_answer_box.h"

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
#include <QScrollArea>
class QVBoxLayout;
class QVariantAnimation;

namespace qb {

class Icon;
class QbmView;
class QuestionRunner;


// How an option tile looks: the first state that fits decides.
enum class OptionTileState { right, plain, chosen, wrong };

struct OptionTileLook {
    QRgb fill;
    QRgb border;
    double borderWidth;
    QRgb letterFill;
    QRgb letterBorder;
    QRgb letter;
    QString icon; // empty: none
    int iconSize;
    QRgb iconColor;
};

// One option of a choice question: its letter, its body and, once right and
// wrong are revealed, a check mark or a cross. Its colours change over
// 200 ms; it takes no taps once the answer is checked.
class OptionTile : public LetterTile {
    Q_OBJECT
public:
    OptionTile(const QuestionOption& option, const DiagramMap& assets, std::function<void()> onTap,
               QWidget* parent = nullptr);

    // right only when revealed (feedback after each) and checked.
    static OptionTileState stateFor(const QuestionOption& option, const AnswerDraft& draft, bool reveal);
    static OptionTileLook lookOf(OptionTileState state);

    OptionTileState state() const { return state_; }
    void setState(OptionTileState state, bool locked);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OptionTileState state_ = OptionTileState::plain;
    OptionTileLook from_;
    OptionTileLook to_;
    QbmView* body_ = nullptr;
    Icon* trailing_ = nullptr;
};

// A reading passage in a light box whose header folds it; starts open.
class PassageBox : public QWidget {
    Q_OBJECT
public:
    PassageBox(const std::optional<QString>& title, const QString& body, const DiagramMap& assets,
               QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    void toggle();
    QString title() const;
    QWidget* header() const { return header_; }
    QWidget* body() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool open_ = true;
    QString title_;
    QWidget* header_ = nullptr;
    Icon* chevron_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

// The question on screen of a runner: header (source, topics, report),
// body (instruction, passage, stem, the options or the typed-answer box)
// and footer (tip, key hints, Skip, the main button). refresh() brings it up
// to date with the runner; the body is built anew only for a new question,
// so the typed-answer box keeps its text and focus while it is typed in.
class QuestionCard : public QWidget {
    Q_OBJECT
public:
    explicit QuestionCard(QuestionRunner& runner, QWidget* parent = nullptr);

    void refresh();

    // The main button's text and whether Skip is offered, from the runner.
    static QString mainText(QuestionRunner& runner);
    // The key hint's last option label: that of the last option, else "D".
    static QString lastOptionLabel(const Question& question);

    QList<OptionTile*> tiles() const { return tiles_; }
    TypedAnswerBox* answerBox() const { return box_; }
    PassageBox* passage() const { return passage_; }
    QPushButton* mainButton() const { return main_; }
    QPushButton* skipButton() const { return skip_; }
    QAbstractButton* tipButton() const { return tip_; }
    QAbstractButton* reportButton() const { return report_; }
    QWidget* hints() const { return hints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader();
    void buildBody();
    void buildFooter();

    QuestionRunner& runner_;
    std::optional<qint64> shownId_;
    int shownIndex_ = -1;
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* footer_ = nullptr;
    QList<OptionTile*> tiles_;
    QPointer<TypedAnswerBox> box_;
    PassageBox* passage_ = nullptr;
    QPushButton* main_ = nullptr;
    QPushButton* skip_ = nullptr;
    QAbstractButton* tip_ = nullptr;
    QAbstractButton* report_ = nullptr;
    QWidget* hints_ = nullptr;
};

} // namespace qb
