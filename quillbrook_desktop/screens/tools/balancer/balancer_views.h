#pragma once

#include "quillbrook/core/ticker.h"
#include "quillbrook_desktop/lab/lab_labelled.h"
#include "quillbrook_desktop/screens/tools/chemistry/equation.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QGraphicsOpacityEffect;

namespace qb {

class Clock;

// The balanced equation in the banner: coefficients in gold, each
// substance's display form with its numbers lowered and charges raised,
// wrapping at spaces. It can be drawn scaled about its left centre.
class BalancedEquationView : public QWidget {
    Q_OBJECT
public:
    explicit BalancedEquationView(const chem::Balanced& balanced, QWidget* parent = nullptr);

    // The rich text drawn: for tests.
    const QString& html() const { return html_; }
    double scale() const { return scale_; }
    void setScale(double scale);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString html_;
    double scale_ = 1;
};

// The rich text of a balanced equation for BalancedEquationView.
QString balancedEquationHtml(const chem::Balanced& balanced);

// The table that checks the atoms (and the charge) on each side.
class BalancerCheck : public Panel, public LabLabelled {
    Q_OBJECT
public:
    explicit BalancerCheck(const chem::Balanced& balanced, QWidget* parent = nullptr);

    // One row of the table as shown: name, left total, right total, equal.
    struct Row {
        QString name;
        QString left;
        QString right;
        bool equal = false;
    };
    static std::vector<Row> rowsOf(const chem::Balanced& balanced);
    const std::vector<Row>& rows() const { return rows_; }

    unsigned labKinds() const override { return LabLabelled::Reading; }
    QString labLabel() const override { return QStringLiteral("Atoms on each side"); }

private:
    std::vector<Row> rows_;
};

// The algebra method: a letter per substance, one line per element (and the
// charge), and the smallest whole numbers.
class BalancerWorking : public Panel, public LabLabelled {
    Q_OBJECT
public:
    explicit BalancerWorking(const chem::Balanced& balanced, QWidget* parent = nullptr);

    // "aFe + bO₂ → cFe₂O₃" and "a = 4, b = 3, c = 2".
    static QString letteredEquation(const chem::Balanced& balanced);
    static QString smallestNumbers(const chem::Balanced& balanced);

    unsigned labKinds() const override { return LabLabelled::Reading; }
    QString labLabel() const override { return QStringLiteral("The algebra method"); }
};

// The check table and the working: side by side in equal shares when wider
// than 820 px, else one above the other; 16 px apart.
class BalancerTables : public QWidget {
    Q_OBJECT
public:
    BalancerTables(QWidget* check, QWidget* working, QWidget* parent = nullptr);

    static constexpr int kSideBySideAbove = 820;
    bool sideBySide() const { return width() > kSideBySideAbove; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static int heightOf(const QWidget* w, int width);

    QWidget* check_;
    QWidget* working_;
};

// The result area: shows one child at a time. Each new child cross-fades in
// over 260 ms and its equation banner grows from 0.92 to full size over
// 420 ms with an ease-out-back curve; without motion both jump to the end.
class BalancerResultArea : public QWidget {
    Q_OBJECT
public:
    explicit BalancerResultArea(QWidget* parent = nullptr);
    ~BalancerResultArea() override;

    static constexpr int kFadeMs = 260;
    static constexpr int kGrowMs = 420;
    static constexpr int kFrameMs = 16;

    // Replaces the child (null: nothing) and starts the change; `banner` is
    // the equation view inside it that grows, if any.
    void showChild(QWidget* child, BalancedEquationView* banner, bool motion);

    QWidget* child() const { return child_; }
    // How far the change has run, 0 to its end in ms; none when still.
    std::optional<qint64> elapsed() const;
    bool animating() const;
    // The cross-fade's progress from 0 to 1, and the banner's scale now.
    double fade() const;
    double grow() const;
    // Advances the change to the clock's time now (what each frame does).
    void step();

    void setTickers(TickerFactory tickers) { tickers_ = std::move(tickers); }
    void setClock(const Clock* clock) { clock_ = clock; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish();
    const Clock& clock() const;

    QPointer<QWidget> child_;
    QPointer<BalancedEquationView> banner_;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QPixmap previous_;
    std::optional<qint64> startMs_;
    qint64 elapsedMs_ = 0;
    TickerFactory tickers_;
    std::unique_ptr<Ticker> ticker_;
    const Clock* clock_ = nullptr;
};

} // namespace qb
