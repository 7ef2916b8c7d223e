// KERNEL: the drive view and files, profile files, memory blocks, resources,
// the clock, text helpers, instances and WinExec.
#pragma once

#include <cstddef>
#include <ctime>

#include "platform/types.h"

// --- Drive view: DOS paths ("C:\WINDOWS\VANTELLE.INI") over host folders ---
// Drives are numbered from 1 (A:). Each returns 0 on success, -1 on failure;
// a failure changes no current drive or directory.
int _getdrive();
int _chdrive(int drive);
int _chdir(LPCSTR path);
// The current directory of the current drive as "C:\PATH", in upper case with
// the 8.3 names the listings give; null when it does not fit in size bytes.
LPSTR _getcwd(LPSTR buffer, int size);
// Where a path of the drive view is on the host, for telling the user: the
// file's host path (or that of the file to create), the home folder written
// as "~". Gives its length; 0 with an empty text when the path names no host
// file or the text does not fit.
int hostFileName(LPCSTR path, LPSTR buffer, int size);

// --- Files ---
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);
UINT _lread(HFILE file, void* buffer, UINT count);  // 0xFFFF on failure
long _hread(HFILE file, void* buffer, long count);  // -1 on failure
long _hwrite(HFILE file, const void* buffer, long count);
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);  // 0, or HFILE_ERROR
// Not of the old API: replaces the file with count bytes whole, by way of a
// temporary beside it renamed over it, or leaves it as it was. FALSE with
// errno set when it failed (EISDIR for a folder in its place).
BOOL replaceFileWhole(LPCSTR path, const void* bytes, long count);

// --- Profile files: a bare file name lives in the Windows directory ---
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// win.ini of the Windows directory.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
// A series of writes to one file that reaches it whole, as one atomic
// replacement, or not at all: between the two calls the writes to that file
// are made in memory (each answers as it would alone; reads see them), and
// endProfileWrites replaces the file once, when any of them changed it. One
// series at a time. Both return FALSE with errno set when they fail;
// endProfileWrites fails, leaving the file as it was, when the replacement
// failed or a write of the series was refused (errno of the first).
BOOL beginProfileWrites(LPCSTR file);
BOOL endProfileWrites();
// errno of the last profile write that did not reach its file (a refused
// name or value gives EINVAL), kept until the next such failure; 0 when none
// failed. For telling the user why a save failed.
int lastProfileWriteError();
// How the last profile read (GetPrivateProfileInt, GetPrivateProfileString,
// GetProfileInt, GetProfileString) found its file: 0 when it read it whole,
// ENOENT when it is not there (the default then stands for the missing
// value), else the errno of why it is there but cannot be read.
int lastProfileReadError();

UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// --- Memory blocks ---
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // 0 on success, the handle on failure
DWORD GlobalSize(HGLOBAL block);
HLOCAL LocalAlloc(UINT flags, UINT size);
void* LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
HLOCAL LocalFree(HLOCAL block);  // 0 on success

// --- Resources compiled into the executable ---
inline LPCSTR const RT_ICON = MAKEINTRESOURCE(3);
inline LPCSTR const RT_BITMAP = MAKEINTRESOURCE(2);
inline LPCSTR const RT_DIALOG = MAKEINTRESOURCE(5);
inline LPCSTR const RT_STRING = MAKEINTRESOURCE(6);

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
void* LockResource(HGLOBAL resource);
BOOL FreeResource(HGLOBAL resource);  // FALSE on success, TRUE for a bad handle
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// The executable's resources, as its resource script would list them:
// handed to the kernel once at start-up by the program's resources module.
// type and name are MAKEINTRESOURCE ids or strings (matched without regard
// to case). The arrays must outlive every use; a later call replaces the
// tables, and kernel::reset() keeps them, as they are part of the executable.
namespace kernel {

struct ResourceEntry {
    LPCSTR type;
    LPCSTR name;
    const void* data;
    DWORD size;
};

struct StringEntry {
    UINT id;
    LPCSTR text;
};

void installResources(const ResourceEntry* entries, std::size_t count, const StringEntry* strings,
                      std::size_t stringCount);

}  // namespace kernel

// --- Time: every reading comes from the backend's clock ---
DWORD GetCurrentTime();
DWORD GetTickCount();
// The C library's clock and local-time conversion, on that same clock.
std::time_t clockTime(std::time_t* out);
std::tm* clockLocalTime(const std::time_t* when);

// --- Text ---
// The one bounded copy for fixed text buffers: copies at most size - 1 bytes
// and always terminates (size > 0). Returns dst.
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size);
template <std::size_t N>
LPSTR copyText(char (&dst)[N], LPCSTR src) {
    return lstrcpyn(dst, src, static_cast<int>(N));
}
int lstrlen(LPCSTR text);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiUpper(LPSTR text);
LPSTR AnsiLower(LPSTR text);

// --- Tasks ---
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
UINT SetErrorMode(UINT mode);
// Starts "<Windows directory>\vantelle.scr ARGS" as this executable with ARGS;
// a result below 32 is a refusal.
UINT WinExec(LPCSTR commandLine, UINT show);
FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);

// --- A saver's wait after wrong passwords (ours, not of the old API) ---
// Handed to the backend, which keeps it where a saver run that takes over
// after this one died finds it: that run reads it back once, the time the
// takeover took already gone from msLeft.
void KeepPasswordDelay(UINT wrongInARow, DWORD msLeft);
BOOL KeptPasswordDelay(UINT* wrongInARow, DWORD* msLeft);
