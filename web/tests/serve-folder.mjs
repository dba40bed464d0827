// A static file server for one folder on a free local port, with the types a page
// of the web build needs. Nothing outside the folder is served.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
    ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
    ".png": "image/png", ".data": "application/octet-stream",
};

export function serveFolder(folder) {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        if (name.endsWith("/"))
            name += "index.html";
        const file = path.resolve(root, "." + name);
        if (!file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream",
                "Cache-Control": "no-cache" });
            response.end(data);
        });
    });
    return new Promise((ready) => server.listen(0, "127.0.0.1", () => ready(server)));
}
