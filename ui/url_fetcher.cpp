/*
 * Downloads GIF files into a folder, several at a time if asked, and reports success or failure by
 * a signal. Fetch starts a reply and a timer and keeps both in one record of m_fetches; the
 * handlers then find that record again by the reply or the timer id. The data gathers in memory
 * and reaches the disk only in Save, once the reply has finished and passed the checks. Success
 * and failure both go through End, which removes the record before the signal goes out, so a late
 * handler finds nothing and returns.
 */
#include "url_fetcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimerEvent>

#include <algorithm>

namespace {

bool is_http(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// name cut to at most max_bytes bytes of UTF-8, between two characters.
QString cut_to_bytes(QString name, int max_bytes) {
    while (!name.isEmpty() && name.toUtf8().size() > max_bytes) name.chop(1);
    // A character beyond the basic plane takes two QChars, and chop(1) can leave its first half at
    // the end; that half goes too.
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
    return name;
}

// name with " (n)" before its extension: "cat.gif" -> "cat (2).gif".
QString numbered(const QString &name, int n) {
    // The first try is the plain name. The dot searched for below is there because SafeFileName
    // ends each name in ".gif".
    if (n == 1) return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral(" (%1)").arg(n) + name.mid(dot);
}

}  // namespace

UrlFetcher::UrlFetcher(QObject *parent) : QObject(parent), m_pNetwork(new QNetworkAccessManager(this)) {
    // The desktop's proxy, as a browser would use it (http_proxy and no_proxy on this platform).
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // Each redirection is looked at before it is followed (OnRedirected).
    m_pNetwork->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

// Runs while m_pNetwork still exists: as a child object it is deleted later, by QObject's
// destructor.
UrlFetcher::~UrlFetcher() { AbortAll(); }

void UrlFetcher::SetLimits(qint64 max_bytes, int time_limit_ms) {
    // The size limit is read whenever data comes, so a change also holds for fetches under way;
    // the timer of a running fetch keeps the time it was started with.
    m_maxBytes = max_bytes;
    m_timeLimitMs = time_limit_ms;
}

bool UrlFetcher::Fetches(const QUrl &url) { return url.isValid() && is_http(url) && !url.host().isEmpty(); }

QString UrlFetcher::SafeFileName(const QUrl &url) {
    // The last part of the path, its escapes decoded; "%2F" decodes to '/' within that part.
    QString name = url.fileName(QUrl::FullyDecoded);
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('_');
    name = name.trimmed();
    // No hidden file, and neither "." nor "..".
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    if (name.isEmpty()) name = QStringLiteral("download");
    const QString suffix = QStringLiteral(".gif");
    // Another extension stays inside the name: "cat.php" becomes "cat.php.gif", while "CAT.GIF" is
    // left as it is.
    if (!name.endsWith(suffix, Qt::CaseInsensitive)) name += suffix;
    // Room for " (999)" and the suffix, which stays.
    const QString stem = cut_to_bytes(name.left(name.size() - suffix.size()), kMaxNameBytes - 10);
    // The suffix is taken from the name, which keeps its capitals. With 200 bytes allowed, the
    // stem gets 190, " (999)" needs 6 and ".gif" 4.
    return (stem.isEmpty() ? QStringLiteral("download") : stem) + name.right(suffix.size());
}

void UrlFetcher::Fetch(const QUrl &url, const QString &folder) {
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    InFlight fetch;
    fetch.url = url;
    fetch.folder = folder;
    fetch.started.start();
    QNetworkReply *reply = m_pNetwork->get(request);
    fetch.reply = reply;
    // One timer covers the whole fetch, redirections included; arriving data does not restart it.
    fetch.timer = startTimer(m_timeLimitMs);
    m_fetches.push_back(std::move(fetch));
    // The handlers capture the reply, not the record, because records move when the vector grows
    // or loses one.
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &to) { OnRedirected(reply, to); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { OnData(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { OnData(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { OnFinished(reply); });
}

// The pointer holds only until m_fetches changes: after Fail, End or Fetch it must be looked up
// again.
UrlFetcher::InFlight *UrlFetcher::FindFetch(QNetworkReply *reply) {
    for (InFlight &fetch : m_fetches)
        if (fetch.reply == reply) return &fetch;
    return nullptr;
}

void UrlFetcher::OnRedirected(QNetworkReply *reply, const QUrl &to) {
    const InFlight *fetch = FindFetch(reply);
    if (fetch == nullptr) return;
    const bool downgrade = reply->url().scheme().toLower() == QLatin1String("https") &&
                           to.scheme().toLower() == QLatin1String("http");
    if (!Fetches(to) || downgrade) {
        // RemoveUserInfo keeps a user name and password in the address out of the message.
        Fail(reply, QT_TR_NOOP("redirected to an address that is not followed: %1"),
             {to.toDisplayString(QUrl::RemoveUserInfo)});
        return;
    }
    // Under the user-verified policy the reply waits for this signal before it requests the new
    // address.
    emit reply->redirectAllowed();
}

void UrlFetcher::OnData(QNetworkReply *reply) {
    InFlight *fetch = FindFetch(reply);
    if (fetch == nullptr) return;
    const QString limit = QString::number(double(m_maxBytes) / double(1 << 20), 'g', 3);
    // A length announced beyond the limit ends the fetch before its data comes.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // The header may be missing, so the sum below is checked as well. A file of exactly m_maxBytes
    // passes both tests.
    if (length.isValid() && length.toLongLong() > m_maxBytes) {
        Fail(reply, QT_TR_NOOP("larger than %1 MB, the most that a dropped address may bring"), {limit});
        return;
    }
    const QByteArray more = reply->readAll();
    // Tested before appending, so the gathered data never exceeds the limit.
    if (fetch->data.size() + more.size() > m_maxBytes) {
        Fail(reply, QT_TR_NOOP("larger than %1 MB, the most that a dropped address may bring"), {limit});
        return;
    }
    fetch->data += more;
}

void UrlFetcher::OnFinished(QNetworkReply *reply) {
    InFlight *fetch = FindFetch(reply);
    if (fetch == nullptr) return;  // ended by a failure or an abort
    // Takes the bytes not yet read. This may fail the fetch and erase its record, hence the second
    // lookup.
    OnData(reply);
    fetch = FindFetch(reply);
    if (fetch == nullptr) return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before error(), since Qt reports such answers as errors too; this way the message
    // carries the server's status, as in "404 Not Found". With no HTTP answer the status is 0, and
    // the error branch below takes over.
    if (status >= 400) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        Fail(reply, QT_TR_NOOP("the server answered %1"),
             {(QString::number(status) + QLatin1Char(' ') + phrase).trimmed()});
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A redirection to a scheme that the network module does not speak ends here, unasked.
        const QUrl target = reply->header(QNetworkRequest::LocationHeader).toUrl();
        if (status >= 300 && status < 400 && target.isValid() && !Fetches(reply->url().resolved(target))) {
            Fail(reply, QT_TR_NOOP("redirected to an address that is not followed: %1"),
                 {reply->url().resolved(target).toDisplayString(QUrl::RemoveUserInfo)});
            return;
        }
        Fail(reply, QT_TR_NOOP("cannot be fetched: %1"), {reply->errorString()});
        return;
    }
    // The reader's own test: a GIF file begins with "GIF"; nothing else is saved.
    if (!fetch->data.startsWith("GIF")) {
        Fail(reply, QT_TR_NOOP("not a GIF file"));
        return;
    }
    QString error;
    const QString path = Save(fetch->url, fetch->folder, fetch->data, &error);
    if (path.isEmpty()) {
        Fail(reply, QT_TR_NOOP("cannot be saved in %1: %2"), {QDir::toNativeSeparators(fetch->folder), error});
        return;
    }
    // Copied because End destroys the record. The signal comes last, so a slot may start another
    // fetch and Pending no longer counts this one.
    const QUrl url = fetch->url;
    End(reply);
    emit Fetched(url, path);
}

QString UrlFetcher::Save(const QUrl &url, const QString &folder, const QByteArray &data, QString *error) {
    if (!QDir().mkpath(folder)) {
        *error = tr("the folder cannot be made");
        return QString();
    }
    const QString name = SafeFileName(url);
    // Ends at 999, the longest number SafeFileName leaves room for.
    for (int n = 1; n < 1000; ++n) {
        QFile file(QDir(folder).filePath(numbered(name, n)));
        // NewOnly: O_EXCL, so that nothing already there, a link neither, is followed or replaced.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // exists() follows links and is false for one whose target is missing, so isSymLink()
            // is asked too. Either way the name is taken and the next number is tried; other
            // errors, such as a folder without write permission, end the search.
            if (file.exists() || QFileInfo(file.fileName()).isSymLink()) continue;
            *error = file.errorString();
            return QString();
        }
        // flush() hands buffered data to the system, so that a full disk shows here and the
        // partial file is removed.
        if (file.write(data) != data.size() || !file.flush()) {
            *error = file.errorString();
            file.close();
            file.remove();
            return QString();
        }
        file.close();
        return file.fileName();
    }
    *error = tr("every name for it is taken");
    return QString();
}

// english is a literal marked with QT_TR_NOOP, so one call yields both the English text and its
// translation, filled with the same values.
void UrlFetcher::Fail(QNetworkReply *reply, const char *english, const QStringList &values) {
    const InFlight *fetch = FindFetch(reply);
    if (fetch == nullptr) return;
    QString in_english = QString::fromLatin1(english), shown = tr(english);
    for (const QString &value : values) {
        in_english = in_english.arg(value);
        shown = shown.arg(value);
    }
    const QUrl url = fetch->url;
    End(reply);
    emit Failed(url, in_english, shown);
}

void UrlFetcher::End(QNetworkReply *reply) {
    auto found = std::find_if(m_fetches.begin(), m_fetches.end(), [reply](const InFlight &f) { return f.reply == reply; });
    if (found == m_fetches.end()) return;
    // The timer would fire again and again until killed. Erasing the record invalidates found and
    // pointers from FindFetch; only reply is used from here on.
    killTimer(found->timer);
    m_fetches.erase(found);
    // Its signals no longer reach this object; it goes once its own handlers have returned.
    reply->disconnect(this);
    // After a success the reply has already finished, and there is nothing left to stop.
    reply->abort();
    reply->deleteLater();
}

int UrlFetcher::AbortAll() {
    int ended = 0;
    while (!m_fetches.empty()) {
        QNetworkReply *reply = m_fetches.front().reply;
        // The QPointer is null once the reply has been deleted elsewhere. End calls into the
        // reply, so the record is removed here instead; each pass removes one, which ends the
        // loop.
        if (reply == nullptr) {
            killTimer(m_fetches.front().timer);
            m_fetches.erase(m_fetches.begin());
        } else {
            End(reply);
        }
        ++ended;
    }
    return ended;
}

void UrlFetcher::timerEvent(QTimerEvent *event) {
    for (const InFlight &fetch : m_fetches) {
        if (fetch.timer != event->timerId()) continue;
        Fail(fetch.reply, QT_TR_NOOP("not fetched within %1 seconds"), {QString::number(m_timeLimitMs / 1000.0, 'g', 3)});
        // Fail has erased an element of the vector being walked, so the loop must not go on.
        return;
    }
    QObject::timerEvent(event);
}
