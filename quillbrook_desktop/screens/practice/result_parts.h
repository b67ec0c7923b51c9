#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QColor>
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

} // namespace qb
