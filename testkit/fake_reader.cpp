#include "testkit/fake_reader.h"

#include <QFile>

#include <stdexcept>

namespace qb::test {

FakeReader::FakeReader() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the fake reader");
}

QString FakeReader::program() { return QStringLiteral(QB_FAKE_READER); }

QString FakeReader::scriptPath() const { return dir_.filePath(QStringLiteral("question-reader.php")); }

QuestionReader FakeReader::scenario(const Json& script, std::chrono::milliseconds limit) {
    QFile file(scriptPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write the scenario");
    file.write(dumpJson(script));
    return reader(limit);
}

QuestionReader FakeReader::reader(std::chrono::milliseconds limit) const {
    return QuestionReader(program(), scriptPath(), limit);
}

QList<Json> FakeReader::requests() const {
    QList<Json> out;
    QFile log(scriptPath() + QStringLiteral(".log"));
    if (!log.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) {
            Json record = parseJson(line);
            // Parsed here, in order: the program's own JSON reader sorts members.
            try {
                record["request"] = parseJson(QByteArray::fromStdString(record["raw"].get<std::string>()));
            } catch (const JsonError&) {
                // Not JSON: only "raw" tells what came.
            }
            out << record;
        }
    return out;
}

FakeReader::Installed::Installed(const FakeReader& fake, const QString& php) {
    qputenv("QB_READER_PHP", (php.isEmpty() ? program() : php).toUtf8());
    qputenv("QB_READER_SCRIPT", fake.scriptPath().toUtf8());
}

FakeReader::Installed::~Installed() {
    qunsetenv("QB_READER_PHP");
    qunsetenv("QB_READER_SCRIPT");
}

} // namespace qb::test
