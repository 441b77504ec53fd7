#pragma once
// A disk that fills up on demand: FullDisk::Install() makes SQLite's default VFS one whose
// writes fail as on a full disk (SQLITE_FULL) while FullDisk::full is set. The files are the
// default VFS's own; only their write method is swapped, so everything else behaves as usual.
#include <sqlite3.h>

#include <map>

namespace fb::test {

struct FullDisk {
  static inline bool full = false;

  static void Install() {
    static sqlite3_vfs vfs;
    if (real()) return;
    real() = sqlite3_vfs_find(nullptr);
    vfs = *real();
    vfs.zName = "fb-full-disk";
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 1);
  }

 private:
  static sqlite3_vfs*& real() {
    static sqlite3_vfs* v = nullptr;
    return v;
  }
  // One copy of each method table the real VFS uses, with the write swapped.
  static std::map<const sqlite3_io_methods*, sqlite3_io_methods>& tables() {
    static std::map<const sqlite3_io_methods*, sqlite3_io_methods> t;
    return t;
  }
  static std::map<const sqlite3_io_methods*, const sqlite3_io_methods*>& originals() {
    static std::map<const sqlite3_io_methods*, const sqlite3_io_methods*> o;
    return o;
  }
  static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (full) return SQLITE_FULL;
    return originals().at(f->pMethods)->xWrite(f, p, n, off);
  }
  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    const int rc = real()->xOpen(real(), name, f, flags, outFlags);
    if (rc != SQLITE_OK || !f->pMethods) return rc;
    auto [it, added] = tables().try_emplace(f->pMethods, *f->pMethods);
    if (added) {
      it->second.xWrite = Write;
      originals()[&it->second] = f->pMethods;
    }
    f->pMethods = &it->second;
    return rc;
  }
};

}  // namespace fb::test
