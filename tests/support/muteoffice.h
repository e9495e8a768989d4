#pragma once
// A fake office for tests: it listens on the UNO pipe of a name, takes every connection and
// never says a word, as an office does that hangs.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class MuteOffice {
  public:
    MuteOffice()
        : name_(QStringLiteral("derbal-mute-%1").arg(QCoreApplication::applicationPid())),
          path_("/tmp/OSL_PIPE_" + QByteArray::number(::getuid()) + '_' + name_.toUtf8())
    {
        ::unlink(path_.constData());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.constData(), sizeof address.sun_path - 1);
        listening_ = fd_ >= 0 &&
                     ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 16) == 0; // connections wait in the backlog, unanswered
    }
    ~MuteOffice()
    {
        if (fd_ >= 0)
            ::close(fd_);
        ::unlink(path_.constData());
    }
    MuteOffice(const MuteOffice &) = delete;
    MuteOffice &operator=(const MuteOffice &) = delete;

    bool listening() const { return listening_; }
    /// The pipe name to give the program.
    const QString &pipeName() const { return name_; }

  private:
    QString name_;
    QByteArray path_;
    int fd_ = -1;
    bool listening_ = false;
};
