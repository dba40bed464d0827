// Keeps the game playable offline. Each build's files are cached whole under the build's
// own name (a hash of its contents, stamped in when the site is made); a new build is
// fetched whole into a new cache while the old one goes on serving, and takes over only
// when no page of the old one is open, so a page never mixes files of two builds. The
// saves live in IndexedDB, which this never touches.
const BUILD = "__BUILD__";
const CACHE = "deckhands-" + BUILD;
const FILES = ["./", "index.html", "deckhands.js", "deckhands.wasm", "deckhands.data", "manifest.webmanifest",
    "icon-192.png", "icon-512.png", "icon-maskable-512.png"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((n) => n.startsWith("deckhands-") && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin)
        return;
    event.respondWith(caches.open(CACHE).then((cache) =>
        cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
