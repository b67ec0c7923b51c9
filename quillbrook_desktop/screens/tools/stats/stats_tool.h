#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/core/ticker.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "quillbrook_desktop/screens/tools/frame_clock.h"
#include "quillbrook_desktop/screens/tools/stats/stats_model.h"
#include "quillbrook_desktop/screens/tools/stats/stats_paint.h"
#include "quillbrook_desktop/screens/tools/stats/stats_texts.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace qb {
class ResultTile;
class ToolScreen;
class WorkingLine;
} // namespace qb

namespace qb::stats {

// One chart of the right area: its title over a 260-px box that draws the
// chart at the card's opacity (the tool fades new cards in).
class ChartCard : public QWidget {
    Q_OBJECT
public:
    // The marks of the chart of the data shown, at a size.
    using Marks = std::function<ChartMarks(QSizeF)>;
    ChartCard(const QString& title, Marks marks, QWidget* parent = nullptr);
    // Draws the chart of the data now shown: only where its marks differ
    // from the ones drawn last when that was at the chart's size, else whole.
    void refresh();

    QString title() const { return title_; }
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    QWidget* chart() const { return chart_; }

private:
    class Chart;
    QString title_;
    double opacity_ = 1;
    QWidget* chart_;
};

// The value rows of the working table, painted by one widget: a list of
// 2,000 numbers gives as many rows, and a widget per cell would cost every
// keystroke a layout of them all. Each row's cells share the width equally,
// wrap where a text does not fit, and have a hairline under them; only the
// rows in the exposed area are drawn.
class TableBody : public QWidget {
    Q_OBJECT
public:
    explicit TableBody(QWidget* parent = nullptr);
    // Shows these rows; repaints and lays out again only when they changed.
    void setRows(const std::vector<QStringList>& rows);
    const std::vector<QStringList>& rows() const { return rows_; }
    // Where row `row` is drawn at the current width (for tests).
    QRect rowRect(std::size_t row) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines of `text` in a cell of inner width `width`, `bound` its
    // advanceBound.
    QStringList linesOf(const QString& text, double bound, double width) const;
    // The tops of every row and the bottom of the last at `width`, kept
    // for the last few widths until the rows change.
    const std::vector<int>& tops(int width) const;
    double cellWidth(int width, qsizetype cells) const;
    double advanceBound(const QString& text);

    std::vector<QStringList> rows_;
    // Each row's widest advanceBound of its cells, and each cell's.
    std::vector<double> widest_;
    std::vector<std::vector<double>> bounds_;
    TextStyle style_;
    QFontMetricsF metrics_;
    QHash<char16_t, double> charAdvance_;
    mutable QHash<int, std::vector<int>> tops_;
};

// The working table: "THE WORKING", the table of the data's sums (header,
// one row per data row, the total row) and the working lines under it.
class WorkingTable : public QWidget {
    Q_OBJECT
public:
    explicit WorkingTable(const WorkingTexts& texts, QWidget* parent = nullptr);
    const WorkingTexts& texts() const { return texts_; }
    // Shows new texts in place: the widgets stay, and only changed texts
    // are set.
    void setTexts(WorkingTexts texts) { setTexts(std::move(texts), false); }
    // The value rows (for tests).
    TableBody* body() const { return body_; }

private:
    void setTexts(WorkingTexts texts, bool first);

    WorkingTexts texts_;
    QWidget* header_ = nullptr;
    QWidget* total_ = nullptr;
    TableBody* body_ = nullptr;
    WorkingLine* mean_ = nullptr;
    WorkingLine* sd_ = nullptr;
    WorkingLine* median_ = nullptr;
};

// The statistics tool: a list, a frequency table or grouped data typed in
// (each kept while another is shown), every measure as it is typed, a bar
// chart or histogram, the cumulative frequency graph and the working.
class StatsTool : public View, public ToolLab {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 700;

    explicit StatsTool(TickerFactory tickers = {}, const Clock* clock = nullptr, QWidget* parent = nullptr);
    ~StatsTool() override;

    std::vector<LabControl> labControls() const override;
    std::vector<LabReading> labReadings() const override;
    std::vector<LabDemo> labDemos() const override;

    // Where the cards' fade takes its frames and time from.
    void setFrames(TickerFactory tickers, const Clock* clock);

    // The input as typed (its mode is the screen's) and what it reads as.
    StatsInput input() const;
    StatsReading reading() const;

    // The screen's and the lab's changes, each followed by a rebuild.
    void setList(const QString& text);
    void setTableText(int row, int column, const QString& text);
    void setClassText(int row, int column, const QString& text);
    void addRow();
    void removeRow(int row);
    // Replaces the current table or classes by the lab text's pieces that
    // match; nothing when none does.
    bool loadTableText(const QString& text);
    bool loadClassesText(const QString& text);

    // The parts, for tests.
    ToolScreen* screen() const { return screen_; }
    Panel* inputPanel() const { return inputPanel_; }
    QPlainTextEdit* listField() const { return listField_; }
    // The fields of row `row` of the table or the classes shown.
    QList<QLineEdit*> rowFields(int row) const;
    QPushButton* addButton() const { return add_; }
    QList<QWidget*> removeButtons() const;
    StyledLabel* messageLine() const { return message_; }
    std::vector<ResultTile*> tiles() const;
    bool tilesShown() const;
    QList<ChartCard*> cards() const;
    WorkingTable* workingTable() const { return working_; }
    StyledLabel* placeholder() const { return placeholder_; }
    bool fading() const { return frames_.running(); }

protected:
    void rebuild() override;

private:
    QList<QWidget*> left(InputMode mode);
    QWidget* right();
    void makeRows();
    QString rowsShape() const;
    void fillRight(const StatsReading& reading);
    void startFade();
    void onFrame(qint64 ms);
    void changed() { markNeedsRebuild(); }

    StatsInput input_;
    ToolScreen* screen_ = nullptr;
    FrameClock frames_;
    double fade_ = 1;

    QPointer<Panel> inputPanel_;
    QPointer<QPlainTextEdit> listField_;
    QPointer<QVBoxLayout> rowsBox_;
    std::vector<QWidget*> rowWidgets_;
    std::vector<QList<QLineEdit*>> rowFields_;
    std::vector<QWidget*> removeButtons_;
    QString rowsShape_;
    int loads_ = 0;
    QPointer<QPushButton> add_;
    QPointer<StyledLabel> message_;
    QPointer<QWidget> tilesPanel_;
    std::array<QPointer<ResultTile>, 6> tiles_{};

    QPointer<QWidget> right_;
    QPointer<QVBoxLayout> rightBox_;
    QString rightShape_;
    QPointer<StyledLabel> placeholder_;
    QPointer<ChartCard> bars_, ogive_;
    ValueLabels barLabels_, ogiveLabels_;
    QPointer<QWidget> workingPanel_, workingHolder_;
    QPointer<WorkingTable> working_;
    std::optional<Stats> shown_;
    // Whether the last rebuild showed the cards (kept across a change of
    // mode, which makes the right area anew).
    bool cardsShown_ = false;
};

} // namespace qb::stats
