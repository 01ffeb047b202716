#pragma once
// The page's files live in the browser's storage, which every tab of the page shares (page.js):
// a save keeps the other tabs out with a Web Lock, brings the copies in memory up to date first,
// and counts as done once storage holds the file. Without the page, as under node, the
// directory is all there is.
#include "platform/files/text_file.hpp"

struct PageStorage : FileSharing {
    bool keepOut() override;
    void letIn() override;
    bool keep(const std::filesystem::path& path) override;
};
