// What went wrong with the player's files, told once per cause. Saves come every round, so a save that
// keeps failing for the same reason is told once, with its file and the reason; a new reason is told
// again, and so is the old one after the file has saved in between. Without a data folder at all one
// line says so, once.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace pf {

class FileWarnings {
  public:
    void save_failed(const std::string& path, const std::string& why);
    void saved(const std::string& path);
    void no_data_folder();

  private:
    std::map<std::string, std::string> failing_;  // file -> the reason last told
    bool no_folder_told_ = false;
    // A browser's answer to a save comes later; it is dropped if these warnings are gone by then.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pf
