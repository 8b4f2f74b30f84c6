// pthread_mutex_clocklock for ThreadSanitizer builds: the same wait through
// pthread_mutex_timedlock, which the sanitizer intercepts, so the lock is seen and the later
// unlock is no false report. Linked only into the thread-sanitizer build.
#include <pthread.h>
#include <time.h>

#include <cerrno>

extern "C" int pthread_mutex_clocklock(pthread_mutex_t* mutex, clockid_t clock, const struct timespec* deadline) {
    if (clock == CLOCK_REALTIME) return pthread_mutex_timedlock(mutex, deadline);
    if (clock != CLOCK_MONOTONIC) return EINVAL;
    // the same time left, measured on the clock pthread_mutex_timedlock waits on
    timespec now{};
    timespec wall{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_REALTIME, &wall);
    long long left = (static_cast<long long>(deadline->tv_sec) - now.tv_sec) * 1000000000LL +
                     (deadline->tv_nsec - now.tv_nsec);
    if (left < 0) left = 0;
    long long end = static_cast<long long>(wall.tv_sec) * 1000000000LL + wall.tv_nsec + left;
    timespec realDeadline{};
    realDeadline.tv_sec = static_cast<time_t>(end / 1000000000LL);
    realDeadline.tv_nsec = static_cast<long>(end % 1000000000LL);
    return pthread_mutex_timedlock(mutex, &realDeadline);
}
