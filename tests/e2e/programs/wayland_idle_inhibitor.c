/* A Wayland program that holds the session's idleness off the way video players do: a small
 * toplevel window with an idle inhibitor on its surface (zwp_idle_inhibit_manager_v1). It says
 * "INHIBITING" once the window is shown with the inhibitor, and runs until it is ended. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

/* Connects to the compositor and collects the globals it needs in static variables, which the
   registry callback fills and main reads. Main then gives a surface the toplevel role and waits
   for the first configure event, which sets `configured`, before it attaches a buffer and creates
   the inhibitor. After that it only dispatches events, so that pings are still answered, until the
   connection fails. */
enum { kWidth = 64, kHeight = 64 };

static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct xdg_wm_base* wm_base;
static struct zwp_idle_inhibit_manager_v1* inhibit_manager;
static int configured;

/* Called for each global the compositor announces. A pointer whose interface is not announced
   stays null, and main checks for that after its roundtrip. Binding at version 1 keeps the events
   to those the listeners here handle. */
static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        inhibit_manager =
            wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
    (void)data;
    /* A client that leaves pings unanswered may be treated as hung by the compositor. */
    xdg_wm_base_pong(base, serial);
}

static const struct xdg_wm_base_listener wm_base_listener = {ping};

static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial) {
    (void)data;
    /* The configure has to be acknowledged before main commits the surface with its first buffer. */
    xdg_surface_ack_configure(surface, serial);
    configured = 1;
}

static const struct xdg_surface_listener surface_listener = {surface_configure};

/* A buffer of one colour in shared memory. */
static struct wl_buffer* make_buffer(void) {
    /* Four bytes a pixel: 64 * 4 = 256 bytes a row, and 256 * 64 = 16384 bytes in all. */
    const int stride = kWidth * 4, size = stride * kHeight;
    int fd = memfd_create("wayland_idle_inhibitor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0)
        return NULL;
    uint32_t* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return NULL;
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = 0xFF3366CC;
    munmap(pixels, size);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kWidth, kHeight, stride, WL_SHM_FORMAT_ARGB8888);
    /* The buffer keeps the pool's memory alive, so the pool object, the mapping and the descriptor
       can all go before the buffer is used. */
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "wayland_idle_inhibitor: no compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!compositor || !shm || !wm_base || !inhibit_manager) {
        fprintf(stderr, "wayland_idle_inhibitor: the compositor lacks a needed global\n");
        return 1;
    }
    xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
    struct wl_surface* surface = wl_compositor_create_surface(compositor);
    struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
    xdg_surface_add_listener(xdg, &surface_listener, NULL);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
    xdg_toplevel_set_app_id(toplevel, "wayland_idle_inhibitor");
    /* This commit carries no buffer on purpose: it asks for the first configure, and xdg-shell
       makes it an error to attach a buffer before that arrives. */
    wl_surface_commit(surface);
    while (!configured && wl_display_dispatch(display) >= 0) {
    }
    struct wl_buffer* buffer = make_buffer();
    if (!buffer)
        return 1;
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_commit(surface);
    zwp_idle_inhibit_manager_v1_create_inhibitor(inhibit_manager, surface);
    /* Returns once the compositor has handled the requests sent so far, so the line below is not
       printed ahead of the inhibitor. */
    wl_display_roundtrip(display);
    printf("INHIBITING\n");
    fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
