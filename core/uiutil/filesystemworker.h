// Finds files and folders by name in a folder tree, reporting each match by a
// signal while the user interface stays responsive.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QProgressDialog;

namespace Orbel::UIUtil {

class FileNameMatcher;

class FileSystemWorker : public QObject
{
    Q_OBJECT

public:
    // A search stops after this many matches (the one past it is still reported).
    static constexpr int MaxResults = 1000;

    explicit FileSystemWorker(QObject* parent, QProgressDialog* progressDialog = nullptr);
    ~FileSystemWorker() override;

    // Whether a folder's catalogue "filenames_<languageCode>.qm" translates the
    // names that are searched. On by default.
    bool translateNames() const { return m_translateNames; }
    void setTranslateNames(bool translateNames) { m_translateNames = translateNames; }

    // Lower-case suffixes of entries that are skipped (and, for folders, not entered).
    QStringList excludedSuffixes() const { return m_excludedSuffixes; }
    void setExcludedSuffixes(const QStringList& suffixes) { m_excludedSuffixes = suffixes; }

    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& languageCode) { m_languageCode = languageCode; }

    // The paths reported by the current or last search.
    QStringList found() const { return m_found; }

    // Searches the folder tree for names matching the pattern (flags of
    // FileNameMatcher) and returns when done or stopped. Pending events are
    // processed after every entry. Links to folders are reported but never
    // entered, and no folder is entered twice.
    void scan(const QString& folder, const QString& pattern, int flags);

signals:
    // A matching file or folder.
    void fileFound(const QString& path);
    // The walk of one folder has ended; emitted for every folder searched,
    // the innermost first and the searched folder last.
    void finished();

public slots:
    // The walk ends after the entry in progress.
    void stop();

private:
    // False when this worker was destroyed while events were processed.
    bool scanFolder(const QString& folder, const FileNameMatcher& matcher, QSet<QString>& visited);

    bool m_translateNames = true;
    QStringList m_excludedSuffixes;
    QString m_languageCode;
    bool m_stop = false;
    QStringList m_found;
    QPointer<QProgressDialog> m_progressDialog;
};

} // namespace Orbel::UIUtil
