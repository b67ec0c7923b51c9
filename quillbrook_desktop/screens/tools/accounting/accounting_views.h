#pragma once

#include "quillbrook_desktop/screens/tools/accounting/accounting_texts.h"

#include <QWidget>

namespace qb::accounting {

// One T account of the ledger, painted: its heading over a dark rule, the
// debit postings left and the credit postings right of the stem, each row
// the day, the other account (at most two lines, cut with "…") and the
// amount; once balanced, the c/d line, the totals and the b/d line.
class TAccountView : public QWidget {
    Q_OBJECT
public:
    explicit TAccountView(TAccount account, QWidget* parent = nullptr);

    const TAccount& account() const { return account_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the account out at `width` and paints it when a painter is given;
    // returns the height it takes.
    int layOut(int width, class QPainter* painter) const;

    TAccount account_;
};

// The T accounts in rows: 3 a row when the width is more than 1100 px, else
// 2, each (width − 12 × (n − 1)) ÷ n wide with 12 px between them both ways.
class LedgerGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    static int columnsAt(int width) { return width > 1100 ? 3 : 2; }

    explicit LedgerGrid(QWidget* parent = nullptr);
    void add(TAccountView* view);
    const QList<TAccountView*>& views() const { return views_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool move) const;

    QList<TAccountView*> views_;
};

} // namespace qb::accounting
