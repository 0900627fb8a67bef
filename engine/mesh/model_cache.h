// One shared, read-only copy of each model file: every instance of a car or prop reads the same ModelData.
// A file that failed to load is remembered too, so asking again for a missing model costs nothing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/mesh/model_data.h"

namespace eng {

class ModelCache {
  public:
    // nullptr when the file is missing or unreadable.
    std::shared_ptr<const ModelData> get(const std::string& path);
    bool contains(const std::string& path) const { return entries_.count(path) > 0; }
    // Drops one entry (a file that has since appeared or changed) or all of them; shared copies stay valid.
    void forget(const std::string& path) { entries_.erase(path); }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

  private:
    std::unordered_map<std::string, std::shared_ptr<const ModelData>> entries_;
};

}  // namespace eng
