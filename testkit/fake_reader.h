#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/question_reader.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

namespace qb::test {

// The stand-in question reader (the program qb_fake_reader as the
// interpreter, a scenario file as the script) in a temporary folder. Each
// scenario() call replaces the script; requests() are those the program
// received, oldest first, each {"args", "cwd", "raw", "request"}: the text
// as it came and, when it is JSON, the value with its members in order.
//
//   FakeReader fake;
//   QuestionReader reader = fake.scenario({{"reply", R"({"ok": true})"}});
class FakeReader {
public:
    FakeReader();
    // With this script in place.
    explicit FakeReader(const Json& script) : FakeReader() { scenario(script); }

    // The stand-in interpreter program built beside the tests.
    static QString program();

    QString scriptPath() const;
    QuestionReader scenario(const Json& script, std::chrono::milliseconds limit = QuestionReader::kLimit);
    // The reader for the current script.
    QuestionReader reader(std::chrono::milliseconds limit = QuestionReader::kLimit) const;
    QList<Json> requests() const;

    // Points "QB_READER_PHP" and "QB_READER_SCRIPT" at this reader while it
    // lives (or at `php` when given), as an installed reader would be found.
    class Installed {
    public:
        Installed(const FakeReader& fake, const QString& php = {});
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    };

private:
    QTemporaryDir dir_;
};

} // namespace qb::test
