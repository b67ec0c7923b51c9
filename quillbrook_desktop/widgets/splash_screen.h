#pragma once

#include "quillbrook/ui/view.h"

#include <QString>

#include <array>

class QVariantAnimation;

namespace qb {

// The start-up page shown while accounts load: the product mark, the word
// mark and the tagline in the middle of a night page, the maker's credit
// below and the version in the corner. With motion on, the mark, the word
// mark, the tagline and the credit rise into place one after another; with
// motion off everything shows at once. Needs a PrefsScope above it.
class SplashScreen : public View {
    Q_OBJECT
public:
    explicit SplashScreen(QString version, QWidget* parent = nullptr);

    static QString tagline() { return QStringLiteral("Every past question. Even offline."); }
    QString versionText() const { return QStringLiteral("Version ") + version_; }

    // The rising elements, in order, and when each starts.
    enum Element { mark, wordMark, taglineText, credit };
    static constexpr std::array<int, 4> kDelaysMs = {0, 120, 220, 380};
    static constexpr int kRiseMs = 650;
    static constexpr double kRisePx = 14;

    // How far element has risen (0..1, ease-out cubic) `elapsedMs` after
    // the entrance began.
    static double riseProgress(Element element, double elapsedMs);
    // The progress shown now.
    double progress(Element element) const;
    bool rising() const;

protected:
    void rebuild() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString version_;
    QVariantAnimation* entrance_;
    QWidget* credit_;
    double elapsedMs_ = 0;
    bool started_ = false;
};

} // namespace qb
