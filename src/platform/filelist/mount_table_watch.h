// Says when a volume was mounted or unmounted anywhere: a folder the list shows may then name
// another volume's folder, or none, though nothing changed in the folder it watched.
#pragma once

#include <QObject>

namespace platform::filelist {

class MountTableWatch : public QObject {
    Q_OBJECT

public:
    // The one watch of the process, made on first use on the user-interface thread; it lives
    // as long as the application object.
    static MountTableWatch& Shared();

signals:
    void Changed();

private:
    MountTableWatch();
};

}  // namespace platform::filelist
