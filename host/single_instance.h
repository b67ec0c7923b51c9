#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace qb::host {

// One copy of the program for each user. Two copies at once would race
// over the device key and open the same databases, so a later copy hands
// over to the first, which brings its window forward, and ends. The first
// holds a lock file in the user's data folder for its whole run and
// listens on a local socket named after that folder; a copy that finds the
// lock held asks the holder, waiting a moment for one still starting, and
// refuses with a sentence when none answers.
class SingleInstance {
public:
    enum class Claim { first, handedOver, refused };

    // `folder` holds the lock file ("quillbrook.lock"); the socket's name is
    // made from it.
    explicit SingleInstance(QString folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Claims the program for this user: first (this copy runs, and listens
    // for later ones), handedOver (the running copy was asked to come
    // forward) or refused (a copy holds the lock but did not answer within
    // `waitMs`).
    Claim claim(int waitMs);

    // Called in the first copy each time a later one hands over.
    std::function<void()> onRaise;

    // The local socket the first copy listens on.
    QString socketName() const;

    // The user's data folder, as the application keeps its accounts in.
    static QString userFolder();
    // What a refused copy tells the user.
    static QString refusal();
    // What a copy that handed over says on its way out.
    static QString handedOverNote();

private:
    void listen();

    QString folder_;
    QString name_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace qb::host
