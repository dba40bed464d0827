// Finishes a built site folder: the manifest and the service worker beside the page,
// the worker stamped with a hash of every file it caches, so that any change to any of
// them makes a new build for the browser. Usage: node stamp-site.mjs SITE_FOLDER
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));

export function stampSite(site) {
    fs.copyFileSync(path.join(here, "manifest.webmanifest"), path.join(site, "manifest.webmanifest"));
    const worker = fs.readFileSync(path.join(here, "sw.js"), "utf8");
    const files = JSON.parse(worker.match(/const FILES = (\[[^\]]*\])/)[1].replace(/\s+/g, " "));
    const hash = crypto.createHash("sha256");
    for (const file of files.filter((f) => f !== "./")) {
        hash.update(file + "\0");
        hash.update(fs.readFileSync(path.join(site, file)));
    }
    const build = hash.digest("hex").slice(0, 16);
    fs.writeFileSync(path.join(site, "sw.js"), worker.replace("__BUILD__", build));
    return build;
}

if (process.argv[1] === fileURLToPath(import.meta.url))
    console.log(`  service worker: build ${stampSite(path.resolve(process.argv[2]))}`);
