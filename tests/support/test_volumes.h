// Real volumes of the kinds users keep backups on, made for one test and gone after it: a FAT
// or exFAT image formatted by the system's own tools and mounted through its FUSE driver
// (fusefat; exfat-fuse, over a loop device as it asks when run as root), or a small tmpfs that
// fills up. Mounting needs root, /dev/fuse and the packages tools/setup.sh installs; when the
// machine cannot, Mounted() is false and WhyNot() says why, for the test to skip with.
#pragma once

#include <string>

namespace testing_support {

enum class VolumeKind { Fat, ExFat, SmallTmpfs };

class TestVolume {
public:
    // `bytes`: the volume's size (FAT and exFAT need a few MiB at least).
    TestVolume(VolumeKind kind, long long bytes);
    ~TestVolume();
    TestVolume(const TestVolume&) = delete;
    TestVolume& operator=(const TestVolume&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return whyNot_; }
    // Where it is mounted, ending with the separator.
    std::string Root() const { return mountPoint_ + "/"; }

private:
    bool Mount(VolumeKind kind, long long bytes);

    std::string folder_;  // holds the image and the mount point
    std::string image_;
    std::string mountPoint_;
    std::string loopDevice_;
    bool mounted_ = false;
    std::string whyNot_;
};

const char* VolumeName(VolumeKind kind);

// A volume mounted at the folder `at` of a test's tree while the object lives, unmounted then
// whatever happened: a small tmpfs of its own, or with `bind` the folder `source` bound there.
// Needs root; Mounted() says whether it worked.
class MountedHere {
public:
    MountedHere(const std::string& source, const std::string& at, bool bind);
    ~MountedHere();
    MountedHere(const MountedHere&) = delete;
    MountedHere& operator=(const MountedHere&) = delete;

    bool Mounted() const { return mounted_; }

private:
    std::string at_;
    bool mounted_ = false;
};

}  // namespace testing_support
