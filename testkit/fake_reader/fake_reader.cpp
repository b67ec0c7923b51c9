// A stand-in for the question reader's interpreter. It is started with the
// interpreter's arguments, the last one being the "script": a JSON file that
// names the scenario to play:
//   "before"   number of spaces printed before the request is read
//   "reply"    text printed on standard output once the request is read
//   "stderr"   text printed on standard error
//   "delay_ms" wait before the reply
//   "hang"     true: never exit
//   "crash"    true: end by a signal instead of an exit
//   "exit"     the exit code (0 when absent)
// Each request is appended as it came ("raw"), with the arguments and the
// working folder, as one JSON line to the script's path followed by ".log".
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

void writeAll(FILE* stream, const QByteArray& bytes) {
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    fflush(stream);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return 64;
    QFile scriptFile(args.last());
    if (!scriptFile.open(QIODevice::ReadOnly)) return 65;
    const QJsonObject scenario = QJsonDocument::fromJson(scriptFile.readAll()).object();

    const qint64 before = scenario.value("before").toInteger();
    const QByteArray chunk(64 * 1024, ' ');
    for (qint64 left = before; left > 0; left -= chunk.size()) writeAll(stdout, chunk.left(qMin<qint64>(left, chunk.size())));

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) return 66;
    const QByteArray request = input.readAll();

    QJsonArray arguments;
    for (const QString& a : args) arguments.append(a);
    // The request as it came, so its members' order can be checked.
    const QJsonObject record{{"args", arguments}, {"cwd", QDir::currentPath()}, {"raw", QString::fromUtf8(request)}};
    QFile log(args.last() + ".log");
    if (log.open(QIODevice::Append)) log.write(QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n');
    log.close();

    if (const int delay = scenario.value("delay_ms").toInt(); delay > 0) QThread::msleep(delay);
    writeAll(stderr, scenario.value("stderr").toString().toUtf8());
    writeAll(stdout, scenario.value("reply").toString().toUtf8());
    if (scenario.value("hang").toBool())
        for (;;) QThread::sleep(60);
    if (scenario.value("crash").toBool()) std::raise(SIGKILL);
    return scenario.value("exit").toInt();
}
