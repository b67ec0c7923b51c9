#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QColor>
#include <QLayout>
#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace qb {

// The catalogue's view of the open student session.
class AppCatalogueSource : public CatalogueSource {
public:
    explicit AppCatalogueSource(StudyApp& app) : app_(app) {}
    QuestionBank& bank() override;
    std::optional<QString> classLevel() const override;
    ProgressView progress() const override { return app_.progress(); }

private:
    StudyApp& app_;
};

// A label in a theme text style (a StyledLabel that wraps when asked).
QWidget* styledText(const QString& text, const TextStyle& style, bool wrap = false, QWidget* parent = nullptr);

// A button painted as a rounded box: an optional icon and a text. Filled
// buttons take `fill` with `ink` text; outlined ones draw a 1.5 px border
// in `ink` on a transparent ground.
class BoxButton : public QAbstractButton {
    Q_OBJECT
public:
    BoxButton(QString text, QString icon, QColor fill, QColor ink, bool outlined, int height = 44,
              QWidget* parent = nullptr);

    bool outlined() const { return outlined_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor fill_;
    QColor ink_;
    bool outlined_;
    int height_;
};

// The white bar over a full page: a close (or back) button that pops the
// page from the page stack, the title, and room for actions at the right.
class PageAppBar : public QWidget {
    Q_OBJECT
public:
    explicit PageAppBar(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    QAbstractButton* closeButton() const { return close_; }
    // Adds a widget at the right end.
    void addAction(QWidget* action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractButton* close_;
    QWidget* title_;
    QHBoxLayout* row_;
};

// Lays its items out left to right, starting a new row when the next one
// does not fit.
class WrapRowLayout : public QLayout {
public:
    WrapRowLayout(int hSpacing, int vSpacing, QWidget* parent = nullptr);
    ~WrapRowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int hSpacing_;
    int vSpacing_;
};

} // namespace qb
