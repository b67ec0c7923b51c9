#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;
class QVariantAnimation;

namespace qb {

// The assistant's face, a pure function of its inputs: `mood` (one of the
// six; any other text draws "warm"), the animation phase `t` in [0, 1) and
// whether the voice is playing. Draws a square of side `size` with its
// top-left corner at the painter's origin, from a 64 × 64 design box.
void paintTesselFace(QPainter& painter, double size, const QString& mood, double t, bool speaking);

// The shared face view: a square face that breathes, blinks, talks while
// `speaking` and adds a sparkle, thought dots or brows for some moods. Its
// clock (5.5 s, looping) runs only while motion is wanted; without motion
// the still face of phase 0 is drawn and the talking mouth is not.
class TesselFaceView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 5500;

    TesselFaceView(QString mood, int size, bool speaking = false, std::optional<bool> motion = std::nullopt,
                   QWidget* parent = nullptr);

    const QString& mood() const { return mood_; }
    void setMood(const QString& mood);
    bool speaking() const { return speaking_; }
    void setSpeaking(bool speaking);
    int faceSize() const { return size_; }
    void setFaceSize(int size);
    // None: animate unless the platform asks for no animations.
    void setMotion(std::optional<bool> motion);
    bool animating() const { return animate_; }
    // The phase drawn now: the clock's value while animating, else 0.
    double phase() const;

    // What a face with motion "none" asks: whether the platform disables
    // animations. The desktop installs its reader; false until then.
    static void setPlatformDisablesAnimations(std::function<bool()> reader);

    QSize sizeHint() const override { return {size_, size_}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMotion();

    QString mood_;
    int size_;
    bool speaking_;
    std::optional<bool> motion_;
    bool animate_ = true;
    QVariantAnimation* clock_ = nullptr;
};

} // namespace qb
