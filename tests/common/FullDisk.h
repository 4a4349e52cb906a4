#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, files of this process cannot grow past limit bytes: writes beyond fail as
// on a full disk (with the signal that would end the process ignored).
class FullDiskAfter {
public:
    explicit FullDiskAfter(rlim_t limit) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = limit;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FullDiskAfter()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FullDiskAfter(const FullDiskAfter&) = delete;
    FullDiskAfter& operator=(const FullDiskAfter&) = delete;

    bool IsActive() const { return m_active; }

private:
    void (*m_previousHandler)(int);
    rlimit m_previous{};
    bool m_active = false;
};
