#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

// The folder handling that the image and the video cache share: a cache
// folder indexed by file name, and a temporary folder for downloads.
namespace DownloadCacheFolders {

// Creates the cache folder (logging "Create Dirtory[<path>] Failure" when it
// cannot), fills `index` with name -> full path of its files (narrowing any
// that others could read to 0600, as the downloads are written), and removes
// the temporary folder with its content.
void open(const std::string& cacheFolder, const std::string& tempFolder, std::map<std::string, std::string>& index);

// The first steps of a load, under `guard` (the cache's lock): with
// useCache, a name in the index answers (0, path) at once; otherwise the
// temporary folder is made, and when that fails the answer is (-6, "").
// Both answers run with the lock released and return true. False: go on and
// download into `tempFolder` (writable folder + tempFolderName), lock held.
bool answerBeforeDownload(std::unique_lock<std::mutex>& guard, const std::map<std::string, std::string>& index,
                          const std::string& name, bool useCache, const std::string& tempFolderName,
                          const std::function<void(int, const std::string&)>& onResult, std::string& tempFolder);

// Moves a finished download into the cache folder under `name` and records
// it (an existing entry stays). False when the move failed: nothing is
// recorded and the download is removed.
bool adopt(const std::string& tempPath, const std::string& resultPath, const std::string& name,
           std::map<std::string, std::string>& index);

} // namespace DownloadCacheFolders
