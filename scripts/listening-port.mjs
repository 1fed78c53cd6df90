// The TCP port a process listens on, read from the system's socket tables: a test server told to
// take any free port (port 0) answers where it went, so no port is picked first and handed over,
// where another program could take it in between.
//   node scripts/listening-port.mjs PID   prints the port, or fails while there is none yet
import { readFileSync, readdirSync, readlinkSync } from "node:fs";
import { pathToFileURL } from "node:url";

const LISTEN = "0A";

// The inodes of the sockets the process holds open.
function socketInodes(pid) {
  const inodes = new Set();
  for (const fd of readdirSync(`/proc/${pid}/fd`)) {
    try {
      const match = /^socket:\[(\d+)\]$/.exec(
        readlinkSync(`/proc/${pid}/fd/${fd}`),
      );
      if (match) inodes.add(match[1]);
    } catch {
      // closed meanwhile
    }
  }
  return inodes;
}

/** The port of a listening TCP socket of process `pid`, or undefined while it has none. */
export function listeningPort(pid) {
  const inodes = socketInodes(pid);
  for (const table of ["tcp", "tcp6"]) {
    const rows = readFileSync(`/proc/${pid}/net/${table}`, "utf8")
      .trim()
      .split("\n")
      .slice(1);
    for (const row of rows) {
      const [, local, , state, , , , , , inode] = row.trim().split(/\s+/);
      if (state === LISTEN && inodes.has(inode)) {
        return Number.parseInt(local.split(":").pop(), 16);
      }
    }
  }
  return undefined;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const port = listeningPort(Number(process.argv[2]));
  if (port === undefined) process.exit(1);
  console.log(port);
}
