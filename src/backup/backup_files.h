#pragma once

#include <QString>

#include <functional>

// The file work behind backup and restore: no windows, no messages.
namespace zx {

// The folder with exactly one trailing "/".
QString withTrailingSlash(const QString &folder);

// True when both texts name the same folder: equal as text with a trailing "/" and without
// regard to letter case, equal once "//", "/./" and ".." are resolved, equal after symbolic
// links are followed, or the same folder on disk (device and inode, which also catches bind
// mounts), or `fileName` in both is one and the same file.
bool isSameFolder(const QString &folderA, const QString &folderB, const QString &fileName);

enum class SafeCopyResult {
    Ok,
    SourceUnreadable, // the source cannot be opened or read
    CopyFailed,       // writing the temporary file failed (disk full, file size limit, I/O error)
    CheckFailed,      // the copy differs in size from the source or `check` refused it
    ReplaceFailed,    // the finished copy could not take the target's name
};

// Why a copy failed, as far as the system said: errno (0 when no system call failed, as for a
// refused check) and the system's own text.
struct CopyFailure
{
    int err = 0;
    QString detail;
};

// Copies `source` to `target` so that `target` is either left exactly as it was or replaced
// whole by a checked copy: the data goes into a new temporary file beside `target`, is flushed
// to disk, must have the source's size and pass `check` (given the temporary file's path), and
// only then is renamed over `target`. On every failure the temporary file is removed and, when
// `failure` is given, the system's reason is put there.
// The replaced target is closed, and its blocks given back, after this returns.
// The temporary file's name says it is one of ours and which process writes it
// ("<target name>.zaehlix-<pid>-XXXXXX.tmp"), and the writer holds a lock on it, so that a copy
// left by a killed process is recognised and removed by removeLeftoverCopies(); every copy
// clears such leftovers from the target's folder first.
SafeCopyResult copyFileSafely(const QString &source, const QString &target,
                              const std::function<bool(const QString &)> &check, CopyFailure *failure = nullptr);

// Removes the temporary copies to `fileName` in `folder` whose writer has ended: only names of
// the pattern above, only plain files, only when the process named is gone and no one holds the
// file's lock. Anything else there, the user's files above all, stays. Returns how many went.
int removeLeftoverCopies(const QString &folder, const QString &fileName);

// Creates `folder` with its missing parents. On failure returns false with errno in `err`
// (EEXIST when a file stands where a folder should be).
bool makeFolder(const QString &folder, int *err);

// Waits until the file a copy replaced is closed and its space given back. The next copy and the
// program's end wait by themselves; this is for measurements that must not run into that work.
void finishBackgroundCloses();

} // namespace zx
