// GIF files that a browser drops as an address: an http: or https: URL is fetched into a folder, so
// that the file converts as a dropped file does. A fetched file is data only: it is saved, never run,
// and only once it has come whole, within the size and time limits, and begins as a GIF file does.
//
// Where it is saved: the URL's last path part, decoded, made safe as a file name of the folder (no
// '/', no control character, no leading dot, at most kMaxNameBytes bytes, ".gif" at its end), and
// never over an existing file: "cat.gif", then "cat (2).gif", "cat (3).gif" ... (each opened with
// O_EXCL, so neither a file nor a link already there is followed or replaced). No part of the URL
// names a folder.
//
// A redirection is followed only to http: and https: addresses, never from https: to http:, and at
// most kMaxRedirects times.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

class UrlFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBytes = qint64(64) << 20;  // a GIF of a web page is rarely a tenth of it
    static constexpr int kDefaultTimeLimitMs = 120 * 1000;
    static constexpr int kMaxRedirects = 10;
    static constexpr int kMaxNameBytes = 200;

    explicit UrlFetcher(QObject *parent = nullptr);
    ~UrlFetcher() override;

    // The largest file taken and the time a fetch may take from its start to its last byte.
    void SetLimits(qint64 max_bytes, int time_limit_ms);
    qint64 MaxBytes() const { return m_maxBytes; }
    int TimeLimitMs() const { return m_timeLimitMs; }

    // True for the addresses Fetch takes: http: and https:.
    static bool Fetches(const QUrl &url);
    // Starts fetching url into folder (made when missing). One of Fetched and Failed follows, later.
    void Fetch(const QUrl &url, const QString &folder);
    int Pending() const { return int(m_fetches.size()); }
    // Ends every fetch in hand without a word (nothing is saved); the number ended.
    int AbortAll();

    // The file name a URL is saved under in a folder where no file has it yet (without the " (2)" that a
    // name already there adds).
    static QString SafeFileName(const QUrl &url);

signals:
    void Fetched(const QUrl &url, const QString &path);
    // reason: in English, as the lines on standard error give it, and in the window's language.
    void Failed(const QUrl &url, const QString &english, const QString &shown);

private:
    struct InFlight {
        QUrl url;
        QString folder;
        QPointer<QNetworkReply> reply;
        QByteArray data;
        QElapsedTimer started;
        int timer = 0;
    };
    void Start(InFlight &fetch);
    void OnRedirected(QNetworkReply *reply, const QUrl &to);
    void OnData(QNetworkReply *reply);
    void OnFinished(QNetworkReply *reply);
    void Fail(QNetworkReply *reply, const char *english, const QStringList &values = {});
    void End(QNetworkReply *reply);
    InFlight *FindFetch(QNetworkReply *reply);
    void timerEvent(QTimerEvent *event) override;
    // Saves data into folder under the safe name of url; the path, or empty with why in *error.
    static QString Save(const QUrl &url, const QString &folder, const QByteArray &data, QString *error);

    QNetworkAccessManager *m_pNetwork;
    std::vector<InFlight> m_fetches;
    qint64 m_maxBytes = kDefaultMaxBytes;
    int m_timeLimitMs = kDefaultTimeLimitMs;
};
