/*
 * Writes PO templates and reads PO catalogues through libgettextpo, turning its callback error
 * reports into one message string. Each public function puts an ErrorSink on its stack, points the
 * thread-local `sink` at it, and calls the library with kHandler. onError keeps the first
 * non-warning message, and on a fatal one jumps back to the setjmp in that function. `sink` is
 * reset afterwards, so kHandler must only reach the library while one of these functions is
 * running. A template is written to "PATH.tmp" and renamed over PATH only when no error was
 * recorded.
 */
#include "po_catalog.h"

#include <gettext-po.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace corvid::tool {

namespace {

// libgettextpo reports through callbacks, and a fatal error's callback must not return: it
// jumps back to the call that started the operation.
struct ErrorSink {
  std::jmp_buf fatal;
  std::string first;  // the first error reported
};
// Thread-local, so calls on different threads each see their own sink; onError dereferences it
// without a check.
thread_local ErrorSink* sink = nullptr;

// Builds "FILE:LINE: text", leaving out the line when it is size_t(-1) and the location when there
// is no file. Trailing newlines from the library's text are stripped.
std::string located(const char* file, size_t line, const char* text) {
  std::string out;
  if (file) {
    out = file;
    if (line != size_t(-1)) out += ":" + std::to_string(line);
    out += ": ";
  }
  out += text ? text : "error";
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void onError(int severity, po_message_t, const char* file, size_t line, size_t, int,
             const char* text) {
  // Warnings are dropped; errors and fatal errors both count as failure.
  if (severity == PO_SEVERITY_WARNING) return;
  if (sink->first.empty()) sink->first = located(file, line, text);
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(sink->fatal, 1);
}

// For a report about two messages, only the first message's location and text are kept.
void onError2(int severity, po_message_t m1, const char* file1, size_t line1, size_t column1,
              int multiline1, const char* text1, po_message_t, const char*, size_t, size_t, int,
              const char*) {
  onError(severity, m1, file1, line1, column1, multiline1, text1);
}

const po_xerror_handler kHandler = {onError, onError2};

struct FileFree {
  void operator()(po_file_t f) const { po_file_free(f); }
};
using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, FileFree>;

// Written as the translation of the entry with an empty id, which is where a PO file holds its
// header.
const char* kHeader =
    "Project-Id-Version: \n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n";

// Optional fields are set only when non-empty, so an empty context and no context produce the same
// entry.
void insert(po_message_iterator_t it, const PoEntry& e) {
  po_message_t m = po_message_create();
  if (!e.context.empty()) po_message_set_msgctxt(m, e.context.c_str());
  po_message_set_msgid(m, e.id.c_str());
  po_message_set_msgstr(m, e.translation.c_str());
  if (!e.extractedComments.empty()) po_message_set_extracted_comments(m, e.extractedComments.c_str());
  if (!e.referenceFile.empty()) po_message_add_filepos(m, e.referenceFile.c_str(), e.referenceLine);
  if (e.fuzzy) po_message_set_fuzzy(m, 1);
  po_message_insert(it, m);
}

}  // namespace

bool writePoTemplate(const std::string& path, const std::vector<PoEntry>& entries,
                     std::string& error) {
  ErrorSink errors;
  sink = &errors;
  PoFile file(po_file_create());
  po_message_iterator_t it = po_message_iterator(file.get(), nullptr);
  // By PoEntry's field order this is an empty context and id, with kHeader as the translation.
  insert(it, PoEntry{"", "", kHeader, false, "", "", 0});
  for (const PoEntry& e : entries) insert(it, e);
  po_message_iterator_free(it);
  const std::string temporary = path + ".tmp";
  // setjmp returns 0 on the direct call; after a fatal error's longjmp it returns 1, and the write
  // is not repeated.
  if (setjmp(errors.fatal) == 0) po_file_write(file.get(), temporary.c_str(), &kHandler);
  sink = nullptr;
  // Any recorded error, even a non-fatal one, keeps the temporary file from replacing the target.
  if (errors.first.empty() && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  error = errors.first.empty() ? path + ": cannot be written" : errors.first;
  return false;
}

bool readPoFile(const std::string& path, std::vector<PoEntry>& out, std::string& error) {
  ErrorSink errors;
  sink = &errors;
  po_file_t raw = nullptr;
  if (setjmp(errors.fatal) == 0) raw = po_file_read(path.c_str(), &kHandler);
  sink = nullptr;
  // Ownership is taken only after the sink is reset; `raw` stays null when the read failed or
  // jumped out.
  PoFile file(raw);
  if (!file || !errors.first.empty()) {
    error = errors.first.empty() ? path + ": cannot be read" : errors.first;
    return false;
  }
  out.clear();
  po_message_iterator_t it = po_message_iterator(file.get(), nullptr);
  while (po_message_t m = po_next_message(it)) {
    const char* id = po_message_msgid(m);
    // Obsolete entries and the empty-id header entry are skipped.
    if (po_message_is_obsolete(m) || !id || !*id) continue;
    PoEntry e;
    const char* context = po_message_msgctxt(m);
    e.context = context ? context : "";
    e.id = id;
    const char* str = po_message_msgstr(m);
    e.translation = str ? str : "";
    e.fuzzy = po_message_is_fuzzy(m) != 0;
    // Only the first file position is kept as the reference.
    if (po_filepos_t pos = po_message_filepos(m, 0)) {
      e.referenceFile = po_filepos_file(pos);
      e.referenceLine = po_filepos_start_line(pos);
    }
    out.push_back(std::move(e));
  }
  po_message_iterator_free(it);
  return true;
}

}  // namespace corvid::tool

// libgettextpo 0.21 keeps a copy of every context set on a message it creates and never frees
// it (message_free leaves msgctxt alone); in a build with the leak checker, that is the
// library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libgettextpo\n"; }
