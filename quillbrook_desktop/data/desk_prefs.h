#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/notifier.h"

#include <QString>

#include <memory>
#include <optional>

namespace qb {

// The preferences that belong to this computer rather than to an account,
// kept in "desktop.json" in the data folder and rewritten whole on every
// change. One object lives for the whole process; the root view hands it
// down through PrefsScope.
class DeskPrefs : public Notifier {
    Q_OBJECT
public:
    // The preferences of `dataDir`'s "desktop.json", read as far as the file
    // allows. Never fails: a missing, unreadable or broken file leaves the
    // defaults in place for every field not read before the fault.
    static std::unique_ptr<DeskPrefs> load(const QString& dataDir);

    // The values given replace the stored ones; the rest stay. Listeners are
    // notified, then the file is rewritten. A failed write is ignored: the
    // new values stay for this run and the next successful write carries
    // them. The sounds flag is never changed here.
    struct Changes {
        std::optional<bool> animations = {};
        std::optional<bool> heyTessel = {};
        std::optional<double> textScale = {};
    };
    void update(const Changes& changes);

    const QString& file() const { return file_; }
    // Decorative and looping animations may run.
    bool animations() const { return animations_; }
    // Read from and written back to the file; the program never changes it.
    bool sounds() const { return sounds_; }
    // The text scale of the whole application, always within the range the
    // settings offer (Small to Large).
    double textScale() const { return textScale_; }
    static constexpr double kTextScaleMin = 0.9;
    static constexpr double kTextScaleMax = 1.15;
    // `scale` brought into that range; anything that is no finite number
    // gives the default 1.0.
    static double boundedTextScale(double scale);
    // The assistant listens for its wake phrase.
    bool heyTessel() const { return heyTessel_; }

    // The file's content: all four keys, in order, "text_scale" always as a
    // real number.
    Json toJson() const;

private:
    explicit DeskPrefs(QString file) : file_(std::move(file)) {}
    void read();
    void write() const;

    QString file_;
    bool animations_ = true;
    bool sounds_ = false;
    double textScale_ = 1.0;
    bool heyTessel_ = false;
};

} // namespace qb
