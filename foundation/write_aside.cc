/*
 * Replaces a file's contents by way of a work file and a rename; the overload taking records hands
 * the other one a callback around WriteRecords.
 */
#include "foundation/write_aside.h"

namespace checkbook {

Status WriteAside(Files& files, const AsideFile& aside,
                  const std::function<Status(const FileSpec& work)>& write,
                  const std::function<Status()>& before_replace, Status* left) {
  if (left) *left = Status::Ok();
  Status s = DeleteIfPresent(files, aside.work.name);
  if (!s.ok()) {
    if (left) *left = s;
    return s;
  }
  s = files.CreateLike(aside.work.name, aside.like.empty() ? aside.file.name : aside.like);
  if (s.ok()) s = write(aside.work);
  // An empty callback, such as the nullptr passed below, skips this step.
  if (s.ok() && before_replace) s = before_replace();
  if (s.ok()) s = files.Replace(aside.work.name, aside.file.name);
  if (s.ok()) return s;
  // `s` keeps the first failure; a failed removal is reported through `left` alone, so it cannot
  // hide the cause.
  Status removed = DeleteIfPresent(files, aside.work.name);
  if (left) *left = removed;
  return s;
}

Status WriteAside(Files& files, const AsideFile& aside, std::string_view records, Status* left) {
  return WriteAside(
      files, aside, [&](const FileSpec& work) { return WriteRecords(files, work, 1, records); },
      nullptr, left);
}

}  // namespace checkbook
