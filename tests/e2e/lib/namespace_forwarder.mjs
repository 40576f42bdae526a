// Run inside a network namespace: listens at HOST:PORT there and passes every connection on to the
// Unix socket SOCKET outside. Prints "ready" once it listens.
// Usage: node namespace_forwarder.mjs HOST PORT SOCKET
import net from 'node:net';

const [host, port, socketPath] = process.argv.slice(2);
const server = net.createServer((inside) => {
  const outside = net.connect(socketPath);
  inside.pipe(outside).pipe(inside);
  inside.on('error', () => outside.destroy());
  outside.on('error', () => inside.destroy());
});
server.listen(Number(port), host, () => console.log('ready'));
